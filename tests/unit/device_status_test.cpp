/*
 * Checks how six status bytes become a 48-character flag text and how those flags, error codes and
 * a silent printer reach the user. The byte-to-flag tests need no printer. The rest use the device
 * fixture, scripting GetStatus answers and checking the exact calls, message boxes, status file
 * and fake clock. Messages keep flag order and end each line with CRLF, and a persisting error
 * code is shown once until it changes.
 */
#include "device/status.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/device_fixture.h"

namespace zorvane {
namespace {

using platform::Variant;
using testing::ElementsAre;
using testing::IsEmpty;

// Flags with "1" at the given positions (1..48).
std::string FlagsAt(std::initializer_list<int> positions) {
  // Position p sets index p - 1, so FlagsAt({1}) is '1' followed by 47 zeros.
  std::string flags(48, '0');
  for (int p : positions) flags[static_cast<std::size_t>(p - 1)] = '1';
  return flags;
}

struct FlagsCase {
  const char* name;
  StatusByteArray bytes;
  std::string flags;
  friend void PrintTo(const FlagsCase& c, std::ostream* os) { *os << c.name; }
};

class StatusFlagsTest : public testing::TestWithParam<FlagsCase> {};

// Each byte gives eight characters, most significant bit first. 0x01 in the second byte is
// position 16, 0x20 in the third is position 19, 0xFF in the sixth fills 41 to 48, and all-zero
// bytes give 48 zeros.
TEST_P(StatusFlagsTest, SixBytesMostSignificantBitFirst) { EXPECT_EQ(StatusFlags(GetParam().bytes), GetParam().flags); }

INSTANTIATE_TEST_SUITE_P(Bytes, StatusFlagsTest,
                         testing::Values(FlagsCase{"OnlyReservedBits",
                                                   {0x80, 0x80, 0x80, 0x80, 0x80, 0x80},
                                                   FlagsAt({1, 9, 17, 25, 33, 41})},
                                         FlagsCase{"Unreadable", {0, 0, 0, 0, 0, 0}, std::string(48, '0')},
                                         FlagsCase{"ZeroFirstByteKeepsItsPlaces",
                                                   {0, 0x01, 0x20, 0, 0, 0xFF},
                                                   FlagsAt({16, 19, 41, 42, 43, 44, 45, 46, 47, 48})}),
                         [](const auto& info) { return std::string(info.param.name); });

class StatusTest : public testing_support::DeviceFixture {
 protected:
  // Scripts one GetStatus answer whose fields ST0 to ST5 hold the six bytes.
  void StatusAnswers(int st0, int st1, int st2, int st3, int st4, int st5) {
    printer->AnswerObject("GetStatus", {{"ST0", Variant::Int(st0)},
                                        {"ST1", Variant::Int(st1)},
                                        {"ST2", Variant::Int(st2)},
                                        {"ST3", Variant::Int(st3)},
                                        {"ST4", Variant::Int(st4)},
                                        {"ST5", Variant::Int(st5)}});
  }
};

// Setup comes before GetStatus, and the fields are then read in order ST0 to ST5; 200 comes back
// unchanged.
TEST_F(StatusTest, BytesReadAfterSetup) {
  StatusAnswers(1, 2, 3, 4, 5, 200);

  EXPECT_EQ(StatusBytes(server), (StatusByteArray{1, 2, 3, 4, 5, 200}));
  EXPECT_THAT(printer->Calls(),
              ElementsAre("Setup(3,115200,3,1000)", "GetStatus", "ST0", "ST1", "ST2", "ST3", "ST4", "ST5"));
}

struct MessageCase {
  const char* name;
  std::string flags;
  std::string message;
  friend void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }
};

class StatusMessageTest : public StatusTest, public testing::WithParamInterface<MessageCase> {};

// A non-empty message appears in one Eroare box for 5000 ms with no exit option; an empty one
// shows no box at all.
TEST_P(StatusMessageTest, ShownWithoutExitOption) {
  EXPECT_EQ(StatusMessage(server, GetParam().flags), GetParam().message);

  if (GetParam().message.empty()) {
    EXPECT_THAT(ui.boxes, IsEmpty());
    return;
  }
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "Eroare");
  EXPECT_EQ(ui.boxes[0].text, GetParam().message);
  EXPECT_EQ(ui.boxes[0].timeoutMs, 5000);
  EXPECT_FALSE(ui.boxes[0].exitOption);
}

// Lines follow flag position, so flag 7's line comes before flag 16's. Reserved bits and flags
// without text give an empty message.
INSTANTIATE_TEST_SUITE_P(
    Messages, StatusMessageTest,
    testing::Values(MessageCase{"ReservedBitsSayNothing", FlagsAt({1, 9, 17, 25, 33, 41}), ""},
                    MessageCase{"NoPaper", FlagsAt({16}), "Printer not ready or no paper\r\n"},
                    MessageCase{"InFlagOrder", FlagsAt({16, 7}),
                                "Power down in opened fiscal receipt\r\nPrinter not ready or no paper\r\n"},
                    MessageCase{"EveryText", FlagsAt({2, 3, 4, 5, 6, 8, 15, 18, 30, 31, 32}),
                                "Date and time hardware error\r\nRAM reset\r\nIncorrect date\r\nIncorrect time\r\n"
                                "Printer not ready or overheated\r\nFM Read only ( ST3.0 or ST3.1 or ST3.2 )\r\n"
                                "Reports registers overflow\r\nEJ full\r\nFM full\r\nFM error\r\nNo FM module\r\n"},
                    MessageCase{"FlagsWithoutTexts", FlagsAt({10, 11, 12, 13, 14, 17, 19, 27, 40, 48}), ""}),
    [](const auto& info) { return std::string(info.param.name); });

constexpr const char* kNotAnswering = "Aparat fiscal deconectat \r\nVerificati Hartia\r\nVerificati Reg.Oper\r\n";

// Forty-eight zeros mean the printer did not answer. The box offers the exit, one new object is
// created to reconnect, and 250 ms pass on the fake clock.
TEST_F(StatusTest, SilentPrinterOffersTheExitAndReconnects) {
  int created = 0;
  server.device.createObject = [&] {
    ++created;
    return printer;
  };
  printer->AnswerText("GetFactoryNumber", {"ZK100200"});

  EXPECT_EQ(StatusMessage(server, std::string(48, '0')), kNotAnswering);

  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_TRUE(ui.boxes[0].exitOption);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(clock.SleptMs(), 250);
}

// While a reconnection is under way no further object is created, though the error box still
// appears once.
TEST_F(StatusTest, SilentPrinterDuringReconnectionStartsNoOther) {
  int created = 0;
  server.device.createObject = [&] {
    ++created;
    return printer;
  };
  server.device.reconnecting = true;

  EXPECT_EQ(StatusMessage(server, std::string(48, '0')), kNotAnswering);

  EXPECT_EQ(created, 0);
  EXPECT_THAT(ui.Titles(), ElementsAre("Eroare"));
}

// With a positive STATUSTIME the file gets the flags and the error text, each ending with CRLF.
// ST0 0x80, ST1 0x01 and ST3 0x20 give positions 1, 16 and 27. The status is read only after the
// GetClicheLine probes and the error string.
TEST_F(StatusTest, StatusFileHoldsFlagsAndErrorText) {
  server.settings.STATUSFILE = "status.log";
  server.settings.STATUSTIME = 5000;
  StatusAnswers(0x80, 0x01, 0, 0x20, 0, 0);
  printer->AnswerText("GetErrorString", {"Fara hartie"});

  StatusFileCheck(server);

  EXPECT_EQ(folder.Read("status.log"), FlagsAt({1, 16, 27}) + "\r\nFara hartie\r\n");
  EXPECT_THAT(printer->Calls(),
              ElementsAre("GetClicheLine(0)", "errorCode", "GetClicheLine(0)", "errorCode", "GetErrorString(0,0)",
                          "Setup(3,115200,3,1000)", "GetStatus", "ST0", "ST1", "ST2", "ST3", "ST4", "ST5"));
}

// A negative STATUSTIME skips the GetClicheLine probes, the status read and the file, yet the
// error code and text are still read.
TEST_F(StatusTest, WithoutStatusFileNothingIsProbedOrWritten) {
  server.settings.STATUSFILE = "status.log";
  server.settings.STATUSTIME = -5000;

  StatusFileCheck(server);

  EXPECT_FALSE(folder.Exists("status.log"));
  EXPECT_THAT(printer->Calls(), ElementsAre("errorCode", "errorCode", "GetErrorString(0,0)"));
}

// Ten checks with code 12 show one box, and 13 shows another. 0 resets the remembered code, so 13
// after it is shown again: three boxes in all, each with the printer's error text.
TEST_F(StatusTest, PersistingErrorIsShownOnceUntilItChanges) {
  printer->AnswerText("GetErrorString", {"Eroare de comunicatie"});
  const auto checkWithCode = [&](int code) {
    printer->AnswerInt("errorCode", {code});
    StatusFileCheck(server);
  };

  for (int i = 0; i < 10; ++i) checkWithCode(12);
  EXPECT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(server.device.lastShownErrorCode, 12);

  checkWithCode(13);
  checkWithCode(0);
  EXPECT_EQ(server.device.lastShownErrorCode, 0);
  checkWithCode(13);

  EXPECT_THAT(ui.Titles(), ElementsAre("Eroare", "Eroare", "Eroare"));
  EXPECT_EQ(ui.boxes[0].text, "Eroare de comunicatie");
  EXPECT_FALSE(ui.boxes[0].exitOption);
}

// MSGTIMEOUT of -1 suppresses the box, but the code is still recorded as the last one shown.
TEST_F(StatusTest, NegativeTimeOutSilencesButRemembers) {
  server.settings.MSGTIMEOUT = -1;
  printer->AnswerInt("errorCode", {12});

  StatusFileCheck(server);

  EXPECT_THAT(ui.boxes, IsEmpty());
  EXPECT_EQ(server.device.lastShownErrorCode, 12);
}

// Blocked24HoursReport reads its field from GetStatus without a Setup first, and Diagnostic sends
// a single call.
TEST_F(StatusTest, BlockedReportAndDiagnostic) {
  printer->AnswerObject("GetStatus", {{"Blocked24HoursReport", Variant::Int(1)}});

  EXPECT_EQ(Blocked24HoursReport(server), 1);
  Diagnostic(server);

  EXPECT_THAT(printer->Calls(), ElementsAre("GetStatus", "Blocked24HoursReport", "Diagnostic"));
}

}  // namespace
}  // namespace zorvane
