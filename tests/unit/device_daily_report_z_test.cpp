// The daily Z report with its end-of-day tasks, and the journal document saved over
// the serial link, with a scripted printer and a scripted serial port.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "device/reports.h"
#include "platform/serial_port.h"
#include "support/answering_port.h"
#include "support/device_fixture.h"
#include "support/tavro_database.h"

namespace zorvane {
namespace {

using platform::Variant;
using testing::ElementsAre;
using testing::IsEmpty;

// The printer's answer to a journal read, as bytes: two framed lines and the start of
// the closing record that ends the answer.
const std::string kJournalBytes = std::string("\x02S01RAPORT Z99\n\x02S02TOTAL 10.0099\n\x02%\x03", 36);
// The text kJournalBytes should give: each framed line becomes a CRLF-ended line, and the answer
// ends with one empty line.
const std::string kJournalText = "RAPORT Z\r\nTOTAL 10.00\r\n\r\n";

class EndOfDayTest : public testing_support::DeviceFixture {
 protected:
  // The port factory counts openings and hands out a port that plays journalAnswer, endlessly when
  // endlessAnswer is set, and collects what is written. The printer answers daily counter 12, cash
  // 315.4, password "1" and receipt counter 57.
  EndOfDayTest() {
    server.device.portName = "COM3";
    server.device.baudRate = 115200;
    server.device.openSerialPort = [this](const std::string&, int) -> std::unique_ptr<platform::SerialPort> {
      ++portOpenings;
      return std::make_unique<testing_support::AnsweringPort>(journalAnswer, written, endlessAnswer);
    };
    server.settings.RAPOARTETXT = folder / "RapoarteTXT";
    printer->AnswerObject("GetDailyReport", {{"counter", Variant::Int(12)}});
    printer->AnswerObject("GetDailyOfficialIncomes", {{"paytype0sum", Variant::Real(315.4)}});
    printer->AnswerObject("GetOperatorUserPass", {{"passwd", Variant::Str("1")}});
    printer->AnswerText("SendCommandDirect", {"0;57;41;12"});  // receipt counter 57
  }

  // The framed commands that were sent over the port.
  std::vector<std::string> Frames() const { return testing_support::Frames(written); }

  std::string journalAnswer = kJournalBytes;
  bool endlessAnswer = false;
  std::vector<std::string> written;
  int portOpenings = 0;
};

TEST_F(EndOfDayTest, TestModePrinterOnlyPrintsTheReport) {
  // A printer that is not fiscalised gets only its Z command, after a 5000 ms pause; no port is
  // opened and no report folder is made.
  EXPECT_EQ(DailyReportZ(server), 0);

  EXPECT_EQ(printer->Calls(),
            (std::vector<std::string>{"Setup(3,115200,3,1000)", "GetDailyOfficialIncomes", "paytype0sum",
                                      "Setup(3,115200,1,1)", "SendCommandDirect('|Z')"}));
  EXPECT_EQ(clock.SleptMs(), 5000);
  EXPECT_EQ(portOpenings, 0);
  EXPECT_FALSE(folder.Exists("RapoarteTXT"));
}

TEST_F(EndOfDayTest, FiscalisedPrinterWithEveryTask) {
  // DIAGNOSTIC 2 runs the diagnostic, SUMESERVICI 1 with cash present takes the cash out, and
  // JURNAL 1 saves the journal.
  server.device.fiscalized = 1;
  server.settings.DIAGNOSTIC = 2;
  server.settings.SUMESERVICI = 1;
  server.settings.JURNAL = 1;

  EXPECT_EQ(DailyReportZ(server), 0);

  // The cash out takes the whole cash total, -315.4, under the password "1" read from the printer,
  // before the Z command. The receipt counter is read after the daily report.
  EXPECT_THAT(printer->CallsOf({"Diagnostic", "OfficialSumsEx", "SendCommandDirect", "GetDailyReport"}),
              ElementsAre("Diagnostic", "OfficialSumsEx(1,'1',0,-315.4,'')", "SendCommandDirect('|Z')",
                          "GetDailyReport", "SendCommandDirect('q')"));
  // The journal of receipt 57 is asked for and saved as Z0013, one past the daily counter 12.
  EXPECT_THAT(Frames(), ElementsAre("|J0;N;000057;000057;"));
  EXPECT_EQ(folder.Read("RapoarteTXT/Z0013.txt"), kJournalText);
}

struct SideTaskCase {
  const char* name;
  int diagnostic;
  double sumeServici;
  double cash;
  int diagnostics;
  int cashOuts;
  friend void PrintTo(const SideTaskCase& c, std::ostream* os) { *os << c.name; }
};

class SideTaskTest : public EndOfDayTest, public testing::WithParamInterface<SideTaskCase> {};

TEST_P(SideTaskTest, DiagnosticAndCashOutOnlyWhenAsked) {
  server.device.fiscalized = 1;
  server.settings.DIAGNOSTIC = GetParam().diagnostic;
  server.settings.SUMESERVICI = GetParam().sumeServici;
  printer->AnswerObject("GetDailyOfficialIncomes", {{"paytype0sum", Variant::Real(GetParam().cash)}});

  DailyReportZ(server);

  EXPECT_EQ(printer->CountOf("Diagnostic"), GetParam().diagnostics);
  EXPECT_EQ(printer->CountOf("OfficialSumsEx"), GetParam().cashOuts);
}

// DIAGNOSTIC 3 runs the diagnostic at Z while 1 does not. A cash out needs cash: SUMESERVICI 1
// with 0 cash gives none, while 0.01 is enough with SUMESERVICI 2.
INSTANTIATE_TEST_SUITE_P(Tasks, SideTaskTest,
                         testing::Values(SideTaskCase{"DiagnosticThree", 3, 0, 10, 1, 0},
                                         SideTaskCase{"DiagnosticOneIsAtStartOnly", 1, 0, 10, 0, 0},
                                         SideTaskCase{"NoCashNoCashOut", 0, 1, 0, 0, 0},
                                         SideTaskCase{"CashOut", 0, 2, 0.01, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndOfDayTest, JournalOffStillMakesTheFolder) {
  server.device.fiscalized = 1;

  // Even with the journal off, a fiscalised Z makes the report folder, but it writes no file and
  // opens no port.
  DailyReportZ(server);

  EXPECT_TRUE(folder.Exists("RapoarteTXT"));
  EXPECT_FALSE(folder.Exists("RapoarteTXT/Z0013.txt"));
  EXPECT_EQ(portOpenings, 0);
}

TEST_F(EndOfDayTest, ThePointOfSaleDayIsClosedWhenItsDatabaseExists) {
  server.settings.TAVRO = folder / "tavro.db";
  DailyReportZ(server);
  // With the path set but no database file, nothing is marked.
  EXPECT_FALSE(folder.Exists("lastz"));

  // Once the database exists with a row in eod, the Z leaves a lastz file in the folder.
  testing_support::TavroDatabase::Create(folder / "tavro.db").Execute("insert into eod (id) values (7);");

  DailyReportZ(server);

  EXPECT_TRUE(folder.Exists("lastz"));
}

struct DocumentCase {
  const char* name;
  int k;
  const char* command;
  friend void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }
};

class JournalDocumentTest : public EndOfDayTest, public testing::WithParamInterface<DocumentCase> {};

TEST_P(JournalDocumentTest, ReadsTheDocumentAndReplacesTheFile) {
  server.settings.JURNAL = 1;
  // Longer than the new text, so a file that was only overwritten in place would keep a tail.
  folder.Write("bon.txt", "old text that is longer than the new one\r\n");

  EXPECT_EQ(SaveJournalDocument(server, GetParam().k, folder / "bon.txt"), 0);

  EXPECT_THAT(Frames(), ElementsAre(GetParam().command));
  EXPECT_EQ(folder.Read("bon.txt"), kJournalText);
}

// A k of 0, one above the counter 57, or a negative k asks for receipt 57. A positive k not past
// 57 asks for that receipt, written with six digits.
INSTANTIATE_TEST_SUITE_P(Documents, JournalDocumentTest,
                         testing::Values(DocumentCase{"TheLast", 0, "|J0;N;000057;000057;"},
                                         DocumentCase{"InRange", 5, "|J0;N;000005;000005;"},
                                         DocumentCase{"TheCounter", 57, "|J0;N;000057;000057;"},
                                         DocumentCase{"PastTheCounterIsTheLast", 58, "|J0;N;000057;000057;"},
                                         DocumentCase{"NegativeIsTheLast", -4, "|J0;N;000057;000057;"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndOfDayTest, JournalOffReadsNothing) {
  // With the journal off there is no printer call, no port and no file.
  EXPECT_EQ(SaveJournalDocument(server, 0, folder / "bon.txt"), 0);
  EXPECT_THAT(printer->Calls(), IsEmpty());
  EXPECT_EQ(portOpenings, 0);
  EXPECT_FALSE(folder.Exists("bon.txt"));
}

struct UnfinishedCase {
  const char* name;
  std::string answer;
  bool endless;
  const char* logged;
};

class UnfinishedAnswerTest : public EndOfDayTest, public testing::WithParamInterface<UnfinishedCase> {};

TEST_P(UnfinishedAnswerTest, LeavesTheOldFileAndWritesNone) {
  server.settings.JURNAL = 1;
  // Silent sends no bytes and EndlessNoise keeps sending 0x55 bytes, so neither answer ends with
  // the closing record.
  journalAnswer = GetParam().answer;
  endlessAnswer = GetParam().endless;
  folder.Write("bon.txt", "old\r\n");

  SaveJournalDocument(server, 0, folder / "bon.txt");
  SaveJournalDocument(server, 0, folder / "nou.txt");

  EXPECT_EQ(folder.Read("bon.txt"), "old\r\n");
  EXPECT_FALSE(folder.Exists("nou.txt"));
  // Each of the two saves opens the port once.
  EXPECT_EQ(portOpenings, 2);
  // Each case logs its own reason, and only the tail of the Romanian message is matched.
  EXPECT_NE(folder.Read("log.log").find(GetParam().logged), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Answers, UnfinishedAnswerTest,
                         testing::Values(UnfinishedCase{"Silent", "", false, "s fara date"},
                                         UnfinishedCase{"EndlessNoise", std::string(4096, '\x55'), true, "s in total"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndOfDayTest, AnsiLettersOfTheJournalAreKept) {
  server.settings.JURNAL = 1;
  journalAnswer = std::string("\x02S01Pl\xBA\xE3\x39\x39\n\x02%", 13);

  SaveJournalDocument(server, 0, folder / "bon.txt");

  EXPECT_EQ(folder.Read("bon.txt"), "Pl\xBA\xE3\r\n\r\n");  // written in ANSI again
}

}  // namespace
}  // namespace zorvane
