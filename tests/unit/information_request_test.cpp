/*
 * Tests AnswerInformationRequest, which takes a request line "G|file|keys" and writes one
 * CRLF-ended line for each known key to the answer file, asking the fake printer for each value.
 * The cases cover how keys are trimmed, upper-cased and ordered, each key's printer call and text
 * format, the Z-report ranges for a past day, how the answer file is named or replaced, and the
 * wait for an answer file that another process holds open. Every test uses the fixture's server,
 * printer, folder, ui and clock; only the held-file tests start a helper program.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "acting_clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "receipts/command_files.h"
#include "support/device_fixture.h"
#include "support/programs.h"

namespace zorvane {
namespace {

using platform::PathOf;
using platform::Variant;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing_support::FakePrinter;

class InformationRequestTest : public testing_support::DeviceFixture {
 protected:
  // The answer of the request line, written to folder/info.txt.
  std::string Answer(const std::string& keys) {
    // The request file path is passed, but the request line is given directly. The relative name
    // info.txt resolves inside the test folder.
    AnswerInformationRequest(server, folder / "cerere.txt", "G|info.txt|" + keys);
    return folder.Read("info.txt");
  }
};

TEST_F(InformationRequestTest, UnknownKeyWritesNothingAndKeysAreTrimmedAndUpperCased) {
  printer->AnswerInt("GetBonNumber", {41});
  printer->AnswerText("GetFactoryNumber", {"ZK123456"});

  // " bon " and "fnr " are trimmed and upper-cased. The unknown XYZ yields no line at all rather
  // than an empty one, so the answer has two lines.
  EXPECT_EQ(Answer(" bon |XYZ|fnr "), "41\r\nZK123456\r\n");
  // The printer is asked in the order the keys appear.
  EXPECT_THAT(printer->CallsOf({"GetBonNumber", "GetFactoryNumber"}), ElementsAre("GetBonNumber", "GetFactoryNumber"));
}

// script sets the printer's replies and any server state before the request. line is the expected
// text without its CRLF. sent is an entry that must be in the printer's call record; as the STA
// and SIN cases show, that record also lists fields read from an answered object.
struct KeyCase {
  const char* key;
  std::function<void(FakePrinter&, Server&)> script;
  std::string line;
  std::string sent;  // a call the key makes
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.key; }
};

class InformationKeyTest : public InformationRequestTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(InformationKeyTest, OneLineWithTheValue) {
  GetParam().script(*printer, server);

  // Each key adds exactly one line to the answer, even when its text holds several messages.
  EXPECT_EQ(Answer(GetParam().key), GetParam().line + "\r\n");
  EXPECT_THAT(printer->Calls(), Contains(GetParam().sent));
}

Variant Int(long long value) { return Variant::Int(value); }

INSTANTIATE_TEST_SUITE_P(
    Keys, InformationKeyTest,
    testing::Values(
        KeyCase{"ERR",
                [](FakePrinter& p, Server& s) {
                  // The error text is requested with the server's last error code as the first
                  // argument, as GetErrorString(114,0) shows.
                  s.lastErrorCode = 114;
                  p.AnswerText("GetErrorString", {"Suma platita insuficienta"});
                },
                "Suma platita insuficienta", "GetErrorString(114,0)"},
        KeyCase{"STA",
                [](FakePrinter& p, Server&) {
                  // ST0 and ST1 produce the two messages of the expected text, joined by CRLF.
                  // ST3's 0x20 adds none, as the empty-status test also shows for 0x60.
                  p.AnswerObject("GetStatus", {{"ST0", Int(0x02)},
                                               {"ST1", Int(0x01)},
                                               {"ST2", Int(0)},
                                               {"ST3", Int(0x20)},
                                               {"ST4", Int(0)},
                                               {"ST5", Int(0)}});
                },
                "Power down in opened fiscal receipt\r\nPrinter not ready or no paper", "ST5"},
        KeyCase{"RCP", [](FakePrinter& p, Server&) { p.AnswerText("SendCommandDirect", {"0;57;41;12"}); }, "57",
                "SendCommandDirect('q')"},
        KeyCase{"Z",
                [](FakePrinter& p, Server& s) {
                  // With the device fiscalized, counter 7 gives Z0008: the counter plus one,
                  // padded to four digits after a Z.
                  s.device.fiscalized = true;
                  p.AnswerObject("GetDailyReport", {{"counter", Int(7)}});
                },
                "Z0008", "GetDailyReport"},
        KeyCase{"BON", [](FakePrinter& p, Server&) { p.AnswerInt("GetBonNumber", {41}); }, "41", "GetBonNumber"},
        KeyCase{"LIB", [](FakePrinter& p, Server&) { p.AnswerInt("zfpLibVersion", {0x041115}); }, "4.11.15",
                "zfpLibVersion"},
        KeyCase{"FNR", [](FakePrinter& p, Server&) { p.AnswerText("GetFactoryNumber", {"ZK123456"}); }, "ZK123456",
                "GetFactoryNumber"},
        KeyCase{"SIN",
                [](FakePrinter& p, Server&) {
                  // The sum is printed with two decimals: 315.4 becomes 315.40.
                  p.AnswerObject("GetDailyOfficialIncomes", {{"paytype0sum", Variant::Real(315.4)}});
                },
                "315.40", "paytype0sum"},
        KeyCase{"SER", [](FakePrinter& p, Server&) { p.AnswerText("SendCommandDirect", {"ZK100001;50100001"}); },
                "ZK100001;50100001", "SendCommandDirect('`')"},
        KeyCase{"CUI",
                [](FakePrinter& p, Server&) { p.AnswerText("SendCommandDirect", {" RO1234567 ; 4000100001 ;1"}); },
                "RO1234567", "SendCommandDirect('a')"},
        KeyCase{"NUI",
                [](FakePrinter& p, Server&) { p.AnswerText("SendCommandDirect", {" RO1234567 ; 4000100001 ;1"}); },
                "4000100001", "SendCommandDirect('a')"},
        KeyCase{"TVA",
                [](FakePrinter& p, Server&) { p.AnswerText("SendCommandDirect", {" RO1234567 ; 4000100001 ;1"}); }, "1",
                "SendCommandDirect('a')"}),
    [](const auto& info) { return std::string(info.param.key); });

TEST_F(InformationRequestTest, StatusWithNothingToSayIsAnEmptyLine) {
  printer->AnswerObject(
      "GetStatus",
      {{"ST0", Int(0)}, {"ST1", Int(0)}, {"ST2", Int(0)}, {"ST3", Int(0x60)}, {"ST4", Int(0)}, {"ST5", Int(0)}});
  // Even an empty status keeps its line, so BON still lands on the second line.
  EXPECT_EQ(Answer("STA|BON"), "\r\n0\r\n");
  EXPECT_THAT(ui.boxes, IsEmpty());  // the answer is not an operator message
}

// The test clock stands at 22.01.2024.
struct DayCase {
  // key is Z followed by the day as ddmmyy. fiscalisedOn, as ddmmyyyy, becomes the fourth field of
  // the NR;S;D reply.
  const char* name;
  const char* key;
  const char* fiscalisedOn;  // field 4 of "NR;S;D"
  std::string answer;
};

class DayZReportsTest : public InformationRequestTest, public testing::WithParamInterface<DayCase> {};

TEST_P(DayZReportsTest, WrittenOnlyForAPastDayOfAPrinterFiscalisedBeforeToday) {
  printer->AnswerText("SendCommandDirect", {std::string("ZK100001;50100001;12;") + GetParam().fiscalisedOn});
  printer->AnswerInt("GetFirstZ", {5});
  printer->AnswerInt("GetLastZ", {6});

  EXPECT_EQ(Answer(GetParam().key), GetParam().answer);
  if (!GetParam().answer.empty()) {
    // 21.01.2024 is OLE date 45312. GetFirstZ gets the day's last second (45312 + 86399/86400) and
    // GetLastZ gets its start. Their replies are written as "5-6".
    EXPECT_THAT(printer->CallsOf({"SendCommandDirect", "GetFirstZ", "GetLastZ"}),
                ElementsAre("SendCommandDirect('NR;S;D')", "GetFirstZ(45312.9999884259)", "GetLastZ(45312)"));
  }
}

// The key is accepted in lower case, and a printer fiscalised on the day asked about still counts.
// Today, a later day, fiscalisation on or after today, no fiscalisation date, a non-digit or a
// short key all give an empty answer.
INSTANTIATE_TEST_SUITE_P(Days, DayZReportsTest,
                         testing::Values(DayCase{"Yesterday", "Z210124", "15062023", "5-6\r\n"},
                                         DayCase{"LowerCaseKey", "z210124", "15062023", "5-6\r\n"},
                                         DayCase{"FiscalisedYesterday", "Z210124", "21012024", "5-6\r\n"},
                                         DayCase{"Today", "Z220124", "15062023", ""},
                                         DayCase{"Tomorrow", "Z230124", "15062023", ""},
                                         DayCase{"FiscalisedToday", "Z210124", "22012024", ""},
                                         DayCase{"FiscalisedLater", "Z210124", "23012024", ""},
                                         DayCase{"NoFiscalisationDate", "Z210124", "", ""},
                                         DayCase{"NotADate", "Z21012A", "15062023", ""},
                                         DayCase{"ShortKey", "Z21012", "15062023", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InformationRequestTest, TodayIsNotAskedAboutTheFiscalisationDate) {
  Answer("Z220124");
  // For today's date not even the fiscalisation date is requested, so the printer is never called.
  EXPECT_THAT(printer->Calls(), IsEmpty());
}

TEST_F(InformationRequestTest, BlankAnswerFileGivesAStatusFileNamedAfterNow) {
  printer->AnswerInt("GetBonNumber", {41});

  // The blank name becomes "Status" plus the clock's time as yyyymmddhhmmss; the fixture clock
  // gives 20240122095341.
  AnswerInformationRequest(server, folder / "cerere.txt", "G| |BON");

  // This is the only entry in the folder, so no request file and no info.txt are created.
  EXPECT_THAT(testing_support::NamesIn(folder.text()), ElementsAre("Status20240122095341.txt"));
  EXPECT_EQ(folder.Read("Status20240122095341.txt"), "41\r\n");
}

TEST_F(InformationRequestTest, AbsoluteAnswerFileIsUsedAsGivenAndReplacedAsAWhole) {
  ASSERT_TRUE(platform::MakeDirectory(PathOf(folder / "pos")));
  folder.Write("pos/info.txt", "old\r\nanswer\r\nlines\r\n");
  printer->AnswerInt("GetBonNumber", {41});

  // An absolute path is used as it is. Its three old lines are replaced by the single new one, and
  // nothing is written to the folder's root.
  AnswerInformationRequest(server, folder / "cerere.txt", "G|" + folder / "pos/info.txt" + "|BON");

  EXPECT_EQ(folder.Read("pos/info.txt"), "41\r\n");
  EXPECT_FALSE(folder.Exists("info.txt"));
}

TEST_F(InformationRequestTest, LineWithoutFieldsWritesNothing) {
  // A line with no fields makes no file and no printer call.
  AnswerInformationRequest(server, folder / "cerere.txt", "G");

  EXPECT_THAT(testing_support::NamesIn(folder.text()), IsEmpty());
  EXPECT_THAT(printer->Calls(), IsEmpty());
}

TEST_F(InformationRequestTest, RequestWithoutKeysLeavesAnEmptyAnswer) {
  folder.Write("info.txt", "old\r\n");
  // With no keys the existing answer is emptied but the file itself remains.
  EXPECT_EQ(Answer(""), "");
  EXPECT_TRUE(folder.Exists("info.txt"));
}

// An earlier answer the point-of-sale program still holds open for writing.
class HeldAnswerTest : public InformationRequestTest {
 protected:
  // Starts the hidden hold_open helper on info.txt with a release marker path. It waits up to
  // 20000 ms for content, then requires that the writer still holds the file.
  void HoldOpen() {
    platform::StartOptions options;
    options.hidden = true;
    ASSERT_TRUE(platform::StartProgram(
        testing_support::ProgramPath("hold_open"),
        testing_support::QuoteParameters({folder / "info.txt", folder / "release", "30000"}), options));
    ASSERT_TRUE(testing_support::WaitFor([&] { return platform::FileSize(PathOf(folder / "info.txt")) > 0; }, 20000))
        << "the writer never wrote";
    ASSERT_FALSE(platform::IsReleasedByWriter(PathOf(folder / "info.txt")));
  }
  // Writing the release marker tells the helper to let go. The wait then confirms the file is
  // free.
  void Release() {
    folder.Write("release", "");
    ASSERT_TRUE(
        testing_support::WaitFor([&] { return platform::IsReleasedByWriter(PathOf(folder / "info.txt")); }, 20000));
  }
};

TEST_F(HeldAnswerTest, AnswerWaitsUntilTheWriterLetsGo) {
  HoldOpen();
  // ActingClock calls onSleep on every sleep with the elapsed total, so the release can happen
  // partway through the wait. This server is given the fake printer explicitly.
  testing_support::ActingClock acting;
  Server waiting{acting, ui, folder.text()};
  waiting.device.object = printer;
  printer->AnswerInt("GetBonNumber", {41});
  int sleeps = 0;
  acting.onSleep = [&](std::int64_t elapsedMs) {
    ++sleeps;
    // At 100 ms the printer must still be untouched, since the file is awaited before any key is
    // asked.
    if (elapsedMs == 100) {
      EXPECT_THAT(printer->Calls(), IsEmpty()) << "asked the printer before the file was free";
      Release();
    }
  };

  AnswerInformationRequest(waiting, folder / "cerere.txt", "G|info.txt|BON");

  // Fifty sleeps totalling 100 ms means the file is polled every 2 ms and the wait stops once it
  // is released. A wait that ends in time is not logged.
  EXPECT_EQ(acting.SleptMs(), 100);
  EXPECT_EQ(sleeps, 50);  // every 2 ms
  EXPECT_EQ(folder.Read("info.txt"), "41\r\n");
  EXPECT_THAT(folder.Read("log.log"), Not(HasSubstr("info.txt")));
}

// With the plain clock the file is never released, so the full 10000 ms is slept, the hold is
// logged, and the keys are still answered. The final Release lets the helper end.
TEST_F(HeldAnswerTest, WriterThatNeverLetsGoIsGivenTenSecondsThenLogged) {
  HoldOpen();
  printer->AnswerInt("GetBonNumber", {41});

  AnswerInformationRequest(server, folder / "cerere.txt", "G|info.txt|BON");

  EXPECT_EQ(clock.SleptMs(), 10000);
  EXPECT_THAT(folder.Read("log.log"),
              HasSubstr("Fisierul " + folder / "info.txt" + " este tinut deschis de alt program"));
  EXPECT_THAT(printer->Calls(), Contains("GetBonNumber"));  // answered anyway
  Release();
}

}  // namespace
}  // namespace zorvane
