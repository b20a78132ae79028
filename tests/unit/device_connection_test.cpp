/*
 * Tests connecting to the printer through a scripted automation object. ConnectDevice either takes
 * the configured port or searches for one, sets it up, waits for a factory number, and then stores
 * the status and line width in the server settings. ReconnectDevice releases the object, rereads
 * the configuration and retries. Failed passes show retry boxes with pauses on the fixture clock,
 * and a stop request ends the wait. The smaller calls are checked to do nothing without a device
 * object, to issue the expected raw calls, and to decode answers such as the receipt counter and
 * the library version.
 */
#include "device/connection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/stop_request.h"
#include "support/device_fixture.h"

namespace zorvane {
namespace {

using platform::BoxKind;
using platform::Variant;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::ProcessEnded;

// The retry message is compared whole, so any change to its wording or its CRLF breaks these
// tests.
constexpr const char* kNotConnected =
    "Aparatul Fiscal nu este conectat corect.\r\n\r\nRog.Verificati Cablurile de conectare.\r\n\r\n"
    "Aparatul Fiscal este in REG.OPER?\r\nMODE->REG.OPER->[Parola]->TOTAL\r\n\r\nVerificati Parametrul de Conectare.";

class ConnectionTest : public testing_support::DeviceFixture {
 protected:
  // With no object, port or line width set, ConnectDevice has to create the object, search for a
  // port and ask for the width. The factory counts how often it is called.
  ConnectionTest() {
    server.device.object = nullptr;
    server.settings.COM = 0;
    server.settings.PORT = 0;
    server.settings.LINEWIDTH = 0;
    server.device.createObject = [this] {
      ++created;
      return printer;
    };
    printer->AnswerInt("GetLineWidth", {48});
  }

  // The printer answers its factory number after that many failed passes.
  void AnswersAfterPasses(int passes) {
    // One read before each pass and one after its connection attempt.
    std::vector<std::string> answers(static_cast<std::size_t>(2 * passes + 1), "");
    // For 3 passes this gives seven empty answers, with the number on the eighth read.
    answers.push_back("ZK100200");
    printer->AnswerText("GetFactoryNumber", answers);
  }

  // Objects made by the factory; a re-connection must make exactly one.
  int created = 0;
};

TEST_F(ConnectionTest, ConfiguredPortIsNotSearched) {
  server.settings.COM = 3;
  AnswersAfterPasses(0);

  ConnectDevice(server);

  EXPECT_EQ(printer->CountOf("FindFirstFPCOMEx"), 0);
  // With COM set, no search is done, and setup runs twice with the configured port and baud 0.
  EXPECT_THAT(printer->CallsOf({"Setup", "SetAutoBusyWait", "zfpType"}),
              ElementsAre("Setup(3,0,3,1000)", "SetAutoBusyWait", "zfpType = 1", "Setup(3,0,3,1000)"));
  EXPECT_EQ(server.settings.COM, 3);
  EXPECT_EQ(server.settings.PORT, 0);
  EXPECT_EQ(created, 1);
}

TEST_F(ConnectionTest, SearchFindsPortAndBaudRate) {
  // The top byte 0x03 matches COM 3 and 0x01C200 is 115200, the two values the settings are
  // expected to hold.
  printer->AnswerInt("FindFirstFPCOMEx", {50446848});  // 0x0301C200
  AnswersAfterPasses(0);

  ConnectDevice(server);

  EXPECT_EQ(server.settings.COM, 3);
  EXPECT_EQ(server.settings.PORT, 115200);
  // The full call order: a first factory number read, the search, setup, two more reads, a second
  // setup, then status and width, since no width is configured.
  EXPECT_THAT(printer->Calls(), ElementsAre("GetFactoryNumber", "FindFirstFPCOMEx", "Setup(3,115200,3,1000)",
                                            "SetAutoBusyWait", "zfpType = 1", "GetFactoryNumber", "GetFactoryNumber",
                                            "Setup(3,115200,3,1000)", "GetStatus", "GetLineWidth"));
}

TEST_F(ConnectionTest, ThreeSilentPassesShowThreeRetryMessagesThenGoOn) {
  printer->AnswerInt("FindFirstFPCOMEx", {0, 0, 50446848});
  AnswersAfterPasses(3);

  ConnectDevice(server);

  ASSERT_EQ(ui.boxes.size(), 3u);
  for (const platform::BoxRequest& box : ui.boxes) {
    EXPECT_EQ(box.kind, BoxKind::Retry);
    EXPECT_EQ(box.title, "Atentionare");
    EXPECT_EQ(box.text, kNotConnected);
    EXPECT_EQ(box.timeoutMs, 0);
    EXPECT_TRUE(box.exitOption);
  }
  // Four 1 ms pauses and three of 250 ms make 754 ms in all.
  EXPECT_EQ(clock.SleptMs(), 4 * 1 + 3 * 250);
  EXPECT_EQ(printer->CountOf("FindFirstFPCOMEx"), 3);  // the search goes on while nothing is found
  EXPECT_EQ(server.settings.COM, 3);
  EXPECT_EQ(server.settings.PORT, 115200);
}

TEST_F(ConnectionTest, FiscalisedFlagAndLineWidthFromThePrinter) {
  AnswersAfterPasses(0);
  // ST3 with 0x20 set marks the printer fiscalised. The width, answered as 48, is expected to be
  // stored as 40.
  printer->AnswerObject("GetStatus", {{"ST3", Variant::Int(0x20)}});

  ConnectDevice(server);

  EXPECT_EQ(server.device.fiscalized, 1);
  EXPECT_EQ(server.settings.LINEWIDTH, 40);
}

TEST_F(ConnectionTest, ConfiguredLineWidthStays) {
  AnswersAfterPasses(0);
  server.settings.LINEWIDTH = 32;

  ConnectDevice(server);

  EXPECT_EQ(server.device.fiscalized, 0);
  EXPECT_EQ(server.settings.LINEWIDTH, 32);
  EXPECT_EQ(printer->CountOf("GetLineWidth"), 0);
}

TEST_F(ConnectionTest, MissingLibraryEndsTheServer) {
  // The factory returns an empty object, and ConnectDevice ends the server through ProcessEnded
  // with a non-zero code after one error box that has no exit option.
  server.device.createObject = [] { return AutomationObject(); };

  try {
    ConnectDevice(server);
    FAIL() << "the server should have ended";
  } catch (const ProcessEnded& ended) {
    EXPECT_NE(ended.exitCode, 0);
  }
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "Eroare");
  EXPECT_EQ(ui.boxes[0].text, "Libraria nu este instalata");
  EXPECT_EQ(ui.boxes[0].timeoutMs, 0);
  EXPECT_FALSE(ui.boxes[0].exitOption);
}

TEST_F(ConnectionTest, ReconnectionReleasesRetriesAndShowsTheStatus) {
  server.device.object = printer;
  server.settings.COM = 3;
  server.settings.PORT = 115200;
  // MsgTimeout from this file becomes the timeout of the first error box, which shows the
  // configuration was read again.
  folder.Write("Zorvane.ini", "MsgTimeout=7000\r\n");
  AnswersAfterPasses(1);
  // No status while the printer is away, a quiet one once it answers again.
  printer->Answer("GetStatus", {Variant(), printer->ObjectVariant({{"ST0", Variant::Int(0x80)}})});

  ReconnectDevice(server);

  // The old object is released and exactly one new object is created.
  EXPECT_EQ(created, 1);
  EXPECT_EQ(server.settings.MSGTIMEOUT, 7000);    // the configuration was read again
  EXPECT_EQ(clock.SleptMs(), 250 + 2 * 1 + 250);  // a pause before each message of a silent pass
  EXPECT_THAT(ui.Titles(), ElementsAre("Eroare", "Eroare"));
  EXPECT_EQ(ui.boxes[0].text, "Aparatul Fiscal nu este in modul de lucru!\r\nsau\r\nRaport in Lucru , Rog Asteptati");
  EXPECT_EQ(ui.boxes[0].timeoutMs, 7000);
  EXPECT_FALSE(ui.boxes[0].exitOption);
  EXPECT_THAT(ui.boxes[1].text, HasSubstr("Aparat fiscal deconectat"));
  EXPECT_TRUE(ui.boxes[1].exitOption);
  EXPECT_FALSE(server.device.reconnecting);
  EXPECT_EQ(printer->CountOf("GetStatus"), 2);  // one status message per pass, no nested re-connection
}

// A printer that never answers: a stop request (Ctrl-C, SIGTERM) ends the wait after the
// box in hand, with a log line, instead of retrying for ever.
struct StopCase {
  const char* name;
  bool reconnect;
  std::size_t boxesPerPass;  // the re-connection shows its message and the status message
  friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
};

class ConnectionStopTest : public ConnectionTest, public testing::WithParamInterface<StopCase> {
 protected:
  // The stop request is process-wide, so each case clears it for the tests that follow.
  ~ConnectionStopTest() override { platform::ClearStopRequest(); }
};

TEST_P(ConnectionStopTest, StopRequestEndsTheWaitForThePrinter) {
  printer->AnswerText("GetFactoryNumber", {""});
  server.settings.COM = 3;
  server.settings.PORT = 115200;
  // The stop comes while the second pass's box is up.
  class StoppingOperator : public testing_support::ScriptedOperator {
   public:
    // Requests the stop as the box at index stopAt is shown, which is the first box of the second
    // pass, so that box is still counted.
    int ShowBox(const platform::BoxRequest& request, platform::Clock& clock) override {
      if (boxes.size() == stopAt) platform::RequestStop();
      return ScriptedOperator::ShowBox(request, clock);
    }
    std::size_t stopAt = 0;
  } stopping;
  stopping.stopAt = GetParam().boxesPerPass;
  // A server of its own, so the stopping operator handles its boxes; the settings and the factory
  // are copied from the fixture.
  Server stopped{clock, stopping, folder.text()};
  stopped.settings = server.settings;
  stopped.device.createObject = server.device.createObject;

  if (GetParam().reconnect) {
    stopped.device.object = printer;
    ReconnectDevice(stopped);
    EXPECT_FALSE(stopped.device.reconnecting);
  } else {
    EXPECT_FALSE(ConnectDevice(stopped));
  }

  // Boxes of exactly two passes, so for reconnection that is 2 per pass and 4 in all.
  EXPECT_EQ(stopping.boxes.size(), 2 * GetParam().boxesPerPass);
  EXPECT_THAT(
      folder.Read("log.log"),
      HasSubstr(":> Oprire ceruta din afara (Ctrl-C sau semnal de oprire): asteptarea imprimantei se incheie."));
}

INSTANTIATE_TEST_SUITE_P(Waits, ConnectionStopTest,
                         testing::Values(StopCase{"StartUp", false, 1}, StopCase{"Reconnection", true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without an object, every call returns zero or an empty text, and the printer sees no call.
TEST_F(ConnectionTest, NothingWithoutDeviceObject) {
  EXPECT_EQ(ErrorCode(server), 0);
  EXPECT_EQ(LastErrorText(server), "");
  EXPECT_EQ(GetFactoryNumber(server), "");
  EXPECT_EQ(SendCommandDirectText(server, "q"), "");
  EXPECT_EQ(LibraryVersion(server), "");
  EXPECT_TRUE(printer->Calls().empty());
}

class SmallCallsTest : public testing_support::DeviceFixture {};

TEST_F(SmallCallsTest, ErrorTextsAndProbe) {
  printer->AnswerInt("errorCode", {5});
  printer->AnswerText("GetErrorString", {"Eroare 5"});

  EXPECT_EQ(ErrorCode(server), 5);
  EXPECT_EQ(LastErrorText(server), "Eroare 5");
  // ErrorText passes its own code, 7, to GetErrorString without reading errorCode, unlike
  // LastErrorText.
  EXPECT_EQ(ErrorText(server, 7), "Eroare 5");
  Probe(server);

  EXPECT_THAT(printer->Calls(),
              ElementsAre("errorCode", "errorCode", "GetErrorString(5,0)", "GetErrorString(7,0)", "GetClicheLine(0)"));
}

TEST_F(SmallCallsTest, RawCommandsAndTheReceiptCounter) {
  printer->AnswerText("SendCommandDirect", {"0;1234;5"});

  SendCommandDirect(server, "8");
  // ReceiptCounter sends 'q' and takes the second field of the answer, which is 1234 in
  // "0;1234;5".
  EXPECT_EQ(ReceiptCounter(server), 1234);

  // Each raw command is preceded by its own Setup(3,115200,1,1).
  EXPECT_THAT(printer->Calls(), ElementsAre("Setup(3,115200,1,1)", "SendCommandDirect('8')", "Setup(3,115200,1,1)",
                                            "SendCommandDirect('q')"));
}

struct VersionCase {
  long long version;
  const char* text;
};

class LibraryVersionTest : public testing_support::DeviceFixture, public testing::WithParamInterface<VersionCase> {};

TEST_P(LibraryVersionTest, HexPairsReadAsDecimals) {
  // 266517 is 0x041115, and its hex pairs 04, 11 and 15, read as decimals, give 4.11.15. In
  // 0x040A01 the pair 0A gives 0.
  printer->AnswerInt("zfpLibVersion", {GetParam().version});
  EXPECT_EQ(LibraryVersion(server), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Versions, LibraryVersionTest,
                         testing::Values(VersionCase{266517, "4.11.15"}, VersionCase{0x041015, "4.10.15"},
                                         VersionCase{0x040A01, "4.0.1"}, VersionCase{0x000102, "0.1.2"}));

}  // namespace
}  // namespace zorvane
