// Special commands with a scripted printer: for every command letter what reaches the
// printer, the log line written and the result; the copy entries after a Z report and
// the journal text saved by "E".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "device/number_format.h"
#include "platform/serial_port.h"
#include "receipts/command_files.h"
#include "support/answering_port.h"
#include "support/device_fixture.h"
#include "vprinter/state_file.h"
#include "vprinter/zekafp.h"

namespace zorvane {
namespace {

using platform::Variant;
using testing::ElementsAre;
using testing::IsEmpty;

// Tests RunSpecialCommand, which acts on one line of a command file whose first character picks
// the action, against a fake printer that records every call and answers from values the fixture
// sets. The table suite checks, for each line, the rendered calls, the log texts and the result.
// It then reruns every case with no device object, checking that nothing is sent and 0 is
// returned. Separate tests cover the tray's copy entry after a Z report, VAT programming, the
// payment-type box, the journal text "E" saves over a scripted serial port, and cash limits on the
// virtual printer. kPath is the command file name the log lines quote.
const std::string kPath = "Bonuri/comanda.txt";

class SpecialCommandTest : public testing_support::DeviceFixture {
 protected:
  // The shared answers: a fiscalised printer, last receipt 42, daily counter 125 and operator
  // password "12". The Z number in copy logs is the counter plus one, so 125 gives Z0126.
  SpecialCommandTest() {
    server.device.fiscalized = 1;
    printer->AnswerInt("GetBonNumber", {42});
    printer->AnswerObject("GetDailyReport", {{"counter", Variant::Int(125)}});
    printer->AnswerObject("GetDailyOfficialIncomes", {{"paytype0sum", Variant::Real(0)}});
    printer->AnswerObject("GetOperatorUserPass", {{"passwd", Variant::Str("12")}});
    printer->AnswerInt("GetFirstZ", {120});
    printer->AnswerInt("GetLastZ", {124});
    printer->AnswerText("SendCommandDirect", {"0;57;41;12"});  // receipt counter 57
    printer->AnswerInt("errorCode", {0});
  }

  // The texts of the log lines written, without their time stamps.
  std::vector<std::string> LogTexts() const {
    std::vector<std::string> texts;
    const std::string log = folder.Read("log.log");
    // Each text starts after a ":> " marker and runs to the next CRLF. If the last line has no
    // CRLF, find returns npos, and substr then takes the rest of the log.
    for (std::size_t at = log.find(":> "); at != std::string::npos; at = log.find(":> ", at)) {
      at += 3;
      texts.push_back(log.substr(at, log.find("\r\n", at) - at));
    }
    return texts;
  }
};

// One table row: the command line, the calls and log texts expected from it, the result, and an
// optional hook. PrintTo makes test output name the row instead of dumping its fields.
struct CommandCase {
  const char* name;
  std::string line;
  std::vector<std::string> sent;  // every call the printer saw, rendered
  std::vector<std::string> logged;
  int result = 0;
  // Runs before the command to change settings or printer answers. It is checked for null, so most
  // rows leave it unset.
  std::function<void(Server&, testing_support::FakePrinter&)> before = nullptr;
  friend void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }
};

class CommandTableTest : public SpecialCommandTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTableTest, SendsItsCallsLogsAndAnswers) {
  const CommandCase& c = GetParam();
  if (c.before) c.before(server, *printer);

  EXPECT_EQ(RunSpecialCommand(server, kPath, c.line), c.result);

  EXPECT_EQ(printer->Calls(), c.sent);
  EXPECT_EQ(LogTexts(), c.logged);
}

TEST_P(CommandTableTest, WithoutDeviceObjectSendsNothingAndGivesZero) {
  const CommandCase& c = GetParam();
  if (c.before) c.before(server, *printer);
  // The device object is cleared after the hook, so hooks that change settings still apply. The
  // only thing that differs from the first test is the missing device.
  server.device.object = nullptr;

  EXPECT_EQ(RunSpecialCommand(server, kPath, c.line), 0);

  EXPECT_THAT(printer->Calls(), IsEmpty());
}

// The daily X report: a setup, then the raw "|X" command.
const std::vector<std::string> kXReport = {"Setup(3,115200,1,1)", "SendCommandDirect('|X')"};
const std::vector<std::string> kXLogged = {"Bon: " + kPath + " - RaportX"};
// The operator password read that comes before cash moves and the operator name change. "passwd"
// is the field read from its answer.
const std::vector<std::string> kPassword = {"GetOperatorUserPass(1)", "passwd"};
// The raw "q" command whose answer gives the receipt counter 57.
const std::vector<std::string> kReceiptCounter = {"Setup(3,115200,1,1)", "SendCommandDirect('q')"};

// first is taken by value, so the shared constants are left unchanged when rows add their own
// calls.
std::vector<std::string> Join(std::vector<std::string> first, const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// Hook for rows that need a printer that is not fiscalised.
void NotFiscalised(Server& s, testing_support::FakePrinter&) { s.device.fiscalized = 0; }

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandTableTest,
    testing::Values(
        // X: the daily X report whatever follows the letter.
        CommandCase{"XAlone", "X", kXReport, kXLogged}, CommandCase{"XWithD", "X|D", kXReport, kXLogged},
        CommandCase{"XWithOne", "X|1", kXReport, kXLogged}, CommandCase{"XWithZero", "X|0", kXReport, kXLogged},
        CommandCase{"LowerCaseX", "x|0", kXReport, kXLogged},
        // Z: the daily Z report, then the copy entries read the receipt number.
        CommandCase{"Z",
                    "Z|0",
                    {"Setup(3,115200,3,1000)", "GetDailyOfficialIncomes", "paytype0sum", "Setup(3,115200,1,1)",
                     "SendCommandDirect('|Z')", "GetDailyReport", "counter", "GetBonNumber"},
                    {"Bon: " + kPath + " - RaportZ"}},
        CommandCase{"Diagnostic", "D", {"Diagnostic"}, {}},
        // Cash in and out: operator 1, kind 0; the result is the printer's errorCode.
        CommandCase{"CashIn",
                    "+|150.50|fond de rulment",
                    Join(kPassword, {"OfficialSumsEx(1,'12',0,150.5,'fond de rulment')", "errorCode"}),
                    {"Bon: " + kPath + " - SumeIntroduse:150.50 fond de rulment"}},
        CommandCase{"CashOut",
                    "-|50|schimb",
                    Join(kPassword, {"OfficialSumsEx(1,'12',0,-50.0,'schimb')", "errorCode"}),
                    {"Bon: " + kPath + " - SumeScoase:-50 schimb"}},
        CommandCase{"CommaEndsTheAmount",
                    "+|12,75|x",
                    Join(kPassword, {"OfficialSumsEx(1,'12',0,12.0,'x')", "errorCode"}),
                    {"Bon: " + kPath + " - SumeIntroduse:12,75 x"}},
        CommandCase{"RefusedCashOutGivesTheErrorCode",
                    "-|1000.00|",
                    Join(kPassword, {"OfficialSumsEx(1,'12',0,-1000.0,'')", "errorCode"}),
                    {"Bon: " + kPath + " - SumeScoase:-1000.00 "},
                    38,
                    [](Server&, testing_support::FakePrinter& p) { p.AnswerInt("errorCode", {38}); }},
        // N: a copy of a receipt of the current Z period.
        CommandCase{"CopyOfTheLastReceipt",
                    "N|U",
                    {"GetBonNumber", "GetBonNumber", "ReportEJ2(42)", "GetDailyReport", "counter"},
                    {"Bon : Copie Z:Z0126 Nr.:0042"}},
        CommandCase{"CopyByNumber",
                    "N|7",
                    {"GetBonNumber", "GetBonNumber", "ReportEJ2(7)", "GetDailyReport", "counter"},
                    {"Bon : Copie Z:Z0126 Nr.:0007"}},
        CommandCase{"CopyOfReceiptZero", "N|0", {"GetBonNumber"}, {}},
        CommandCase{"CopyPastTheLastReceipt", "N|43", {"GetBonNumber"}, {}},
        CommandCase{"CopyOfTheLastWithoutReceipts",
                    "N|U",
                    {"GetBonNumber"},
                    {},
                    0,
                    [](Server&, testing_support::FakePrinter& p) { p.AnswerInt("GetBonNumber", {0}); }},
        // I: the journal copy by a raw command, numbers in seven digits.
        CommandCase{"JournalCopy", "I|5",
                    Join(kReceiptCounter, {"Setup(3,115200,1,1)", "SendCommandDirect('|J1;N;0000005;0000005')"})},
        CommandCase{"JournalCopyOfZeroIsTheLast", "I|0",
                    Join(kReceiptCounter, {"Setup(3,115200,1,1)", "SendCommandDirect('|J1;N;0000057;0000057')"})},
        CommandCase{"JournalCopyPastTheCounterIsTheLast", "I|58",
                    Join(kReceiptCounter, {"Setup(3,115200,1,1)", "SendCommandDirect('|J1;N;0000057;0000057')"})},
        CommandCase{"JournalCopyNeedsAFiscalisedPrinter", "I|5", {}, {}, 0, NotFiscalised},
        // E without the journal setting or on a test printer: nothing.
        CommandCase{"JournalTextNeedsTheJournalSetting", "E|5|bon.txt", {}, {}},
        CommandCase{"JournalTextNeedsAFiscalisedPrinter",
                    "E|5|bon.txt",
                    {},
                    {},
                    0,
                    [](Server& s, testing_support::FakePrinter&) {
                      // JURNAL is switched on here, so this row shows that an unfiscalised printer
                      // alone stops "E". The row before shows that the missing setting alone stops
                      // it.
                      s.device.fiscalized = 0;
                      s.settings.JURNAL = 1;
                    }},
        // L: export of the journal, by Z numbers or by days.
        CommandCase{
            "ExportByZToUsbStick", "L|0003|0009|0", {"GetDailyReport", "counter", "ExportEJreportZreportNo(2,3,9)"}},
        CommandCase{"ExportByDaysToSdCard",
                    "L|170524|310524|1",
                    {"GetFirstZ(45429.9999884259)", "GetLastZ(45443)", "GetDailyReport", "counter",
                     "ExportEJreportZreportNo(4,120,124)"}},
        CommandCase{"ExportToAnotherMedium", "L|0003|0009|3", {}},
        // F: fiscal memory by Z numbers (four characters) or by days (six).
        CommandCase{
            "FiscalMemoryByZ", "F|0003|0009|1|2", {"ReportFiscalByBlockEx(1,3,9,2)"}, {"FiscalReportByZ: 0003 - 0009"}},
        CommandCase{"FiscalMemoryByDays",
                    "F|010524|310524|0|4",
                    {"ReportFiscalByDateEx(0,45413,45443.9999884259,4)"},
                    {"FiscalReportByDate: 2024-05-01 00:00:00 - 2024-05-31 23:59:59"}},
        CommandCase{"FiscalMemoryOneShortValueIsByDays",
                    "F|0003|310524|0|0",
                    {"ReportFiscalByDateEx(0,0,45443.9999884259,0)"},
                    {"FiscalReportByDate: 20-03-00 00:00:00 - 2024-05-31 23:59:59"}},
        // J: journal report, destination 0 printing on paper (1).
        CommandCase{
            "JournalByZOnPaper", "J|0001|0002|0", {"PrintEJreportZreportNo(1,1,2)"}, {"EJReportByZ: 0001 - 0002"}},
        CommandCase{"JournalByDaysToUsbStick",
                    "J|311223|020124|2",
                    {"PrintEJreportByDate(2,31,12,23,2,1,24)"},
                    {"EJReportByDate: 2023-12-31 00:00:00 - 2024-01-02 23:59:59"}},
        // Y: payment report.
        CommandCase{
            "PaymentsByZ", "Y|0001|0005|1", {"ReportFiscalPaymentByBlock(1,1,5)"}, {"PaymentReportByZ: 0001 - 0005"}},
        CommandCase{"PaymentsOfOneDay",
                    "Y|170524|170524|0",
                    {"ReportFiscalPaymentByDate(0,45429,45429.9999884259)"},
                    {"PaymentReportByDate: 2024-05-17 00:00:00 - 2024-05-17 23:59:59"}},
        // O: the name of operator 1, after the operator's report.
        CommandCase{"OperatorName",
                    "O|Ana Pop",
                    Join(kPassword, {"ReportOperator(1,0)", "SetOperatorUserPass(1,'Ana Pop','12')"}),
                    {"Bon: " + kPath + " - Schimbare Nume Operator - Ana Pop"}},
        CommandCase{"BlankOperatorName", "O|   ", {}, {}},
        // H: the drawer, number 2 or else 1.
        CommandCase{"SecondDrawer", "H|2", {"OpenTillEx(2)"}}, CommandCase{"FirstDrawer", "H|1", {"OpenTillEx(1)"}},
        CommandCase{"DrawerWithoutNumber", "H", {"OpenTillEx(1)"}},
        CommandCase{"OtherDrawerNumber", "H|5", {"OpenTillEx(1)"}},
        // A: the printer clock.
        CommandCase{"Clock", "A|2024-05-17 12:00:00", {"SetDateTime(45429.5)"}},
        // \: a payment type; type 2 stays.
        CommandCase{"PaymentType", "\\|3|TICHET|1.5", {"SetPayTypeEU('3','TICHET','1.50')"}},
        CommandCase{"PaymentTypeRateZeroIsOne", "\\|4|VOUCHER|0", {"SetPayTypeEU('4','VOUCHER','1.00')"}},
        CommandCase{"PaymentTypeTwoStays", "\\|2|CREDIT|1", {}},
        // %: the rates as the printer has them already: read, nothing changed.
        CommandCase{"SameVatRates",
                    "%|19.00|9.00|5.00|0.00|0.00",
                    {"GetTaxPercents", "taxgrp1", "taxgrp2", "taxgrp3", "taxgrp4", "taxgrp5"},
                    {},
                    0,
                    [](Server&, testing_support::FakePrinter& p) {
                      // The printer already holds the five rates on the line, so only the read
                      // happens. The differing case is tested separately below.
                      p.AnswerObject("GetTaxPercents", {{"taxgrp1", Variant::Str("19.00")},
                                                        {"taxgrp2", Variant::Str("9.00")},
                                                        {"taxgrp3", Variant::Str("5.00")},
                                                        {"taxgrp4", Variant::Str("0.00")},
                                                        {"taxgrp5", Variant::Str("0.00")}});
                    }},
        CommandCase{"NothingForM", "M", {}}, CommandCase{"NothingForAnUnknownLetter", "Q|1", {}},
        CommandCase{"NothingForALongerCommandStartingWithD", "DISPLAY|Bun venit", {}},
        CommandCase{"NothingForALongerCommandStartingWithX", "Xyz", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpecialCommandTest, ZReportSetsTheCopyEntriesToTheReceiptNumber) {
  // The old label carries an "&" and an older number. Both are replaced, because the label is
  // rebuilt from the receipt number.
  server.tray.copyEntryLabel = "Co&pie Bon nr: 0041";

  RunSpecialCommand(server, kPath, "Z");

  // The receipt number 42 from GetBonNumber is written in four digits.
  EXPECT_EQ(server.tray.copyEntryLabel, "Copie Bon nr: 0042");
  EXPECT_TRUE(server.tray.copyEntryEnabled);
}

// With no receipts, the label still shows the number, as 0000, but the entries are disabled.
TEST_F(SpecialCommandTest, ZReportWithoutReceiptsDisablesTheCopyEntries) {
  printer->AnswerInt("GetBonNumber", {0});
  server.tray.copyEntryEnabled = true;

  RunSpecialCommand(server, kPath, "Z");

  EXPECT_EQ(server.tray.copyEntryLabel, "Copie Bon nr: 0000");
  EXPECT_FALSE(server.tray.copyEntryEnabled);
}

// Group 1 differs (20.00 on the printer, 19.00 on the line), so the rates are programmed and
// tvas.txt is written.
TEST_F(SpecialCommandTest, NewVatRatesAreProgrammedFromTheRestOfTheLine) {
  printer->AnswerText("GetFactoryNumber", {"ZK100001"});
  printer->AnswerObject("GetTaxPercents", {{"taxgrp1", Variant::Str("20.00")},
                                           {"taxgrp2", Variant::Str("9.00")},
                                           {"taxgrp3", Variant::Str("5.00")},
                                           {"taxgrp4", Variant::Str("0.00")},
                                           {"taxgrp5", Variant::Str("0.00")}});

  RunSpecialCommand(server, kPath, "%|19.00|9.00|5.00|0.00|0.00");

  // The five rates come from the line in order, and the three groups beyond them are passed as
  // -1.0.
  EXPECT_THAT(printer->CallsOf({"SetTaxPercentsEU"}),
              ElementsAre("SetTaxPercentsEU('583021',19.0,9.0,5.0,0.0,0.0,-1.0,-1.0,-1.0)"));
  EXPECT_TRUE(folder.Exists("tvas.txt"));
}

TEST_F(SpecialCommandTest, PaymentTypesAreReadAndShown) {
  printer->AnswerObject("GetPayTypes", {{"paytype0", Variant::Str("NUMERAR")}, {"paytype1", Variant::Str("CARD")}});

  EXPECT_EQ(RunSpecialCommand(server, kPath, "/"), 0);

  EXPECT_EQ(printer->CountOf("GetPayTypes"), 1);
  ASSERT_THAT(ui.Titles(), ElementsAre("PaymentTypes"));
  // Payment entries are numbered by their field index, so paytype1 is shown as Payment1.
  EXPECT_THAT(ui.boxes[0].text, testing::HasSubstr("Payment1:CARD"));
}

// The printer's answer to a journal read, as bytes: one framed line and the start of
// the closing record that ends the answer.
const std::string kJournalBytes = std::string("\x02S01BON NR. 5  12.00\x39\x39\n\x02%\x03", 25);
// Only the line's text survives into the saved file, followed by two CRLFs.
const std::string kJournalText = "BON NR. 5  12.00\r\n\r\n";

// frame is the single command the port must receive, and written is the file expected to hold
// kJournalText.
struct JournalTextCase {
  const char* name;
  std::string fileField;  // "<folder>" stands for the test folder
  const char* frame;
  const char* written;  // relative to the test folder
  friend void PrintTo(const JournalTextCase& c, std::ostream* os) { *os << c.name; }
};

class JournalTextTest : public SpecialCommandTest, public testing::WithParamInterface<JournalTextCase> {
 protected:
  JournalTextTest() {
    server.settings.JURNAL = 1;
    server.device.portName = "COM3";
    server.device.baudRate = 115200;
    // The name and baud are ignored. Every port gets the same journal bytes and the shared written
    // vector, which Frames later splits into commands.
    server.device.openSerialPort = [this](const std::string&, int) -> std::unique_ptr<platform::SerialPort> {
      return std::make_unique<testing_support::AnsweringPort>(kJournalBytes, written);
    };
  }
  std::vector<std::string> written;
};

TEST_P(JournalTextTest, WritesTheDocumentText) {
  std::string line = GetParam().fileField;
  const std::size_t at = line.find("<folder>");
  // 8 is the length of "<folder>".
  if (at != std::string::npos) line.replace(at, 8, folder.text());

  EXPECT_EQ(RunSpecialCommand(server, kPath, line), 0);

  EXPECT_THAT(testing_support::Frames(written), ElementsAre(GetParam().frame));
  EXPECT_EQ(folder.Read(GetParam().written), kJournalText);
}

// Document numbers go out in six digits here, against seven for "I". A number of 0, or one past
// the counter 57, becomes 57. A missing file name, or one without an extension, sends the text to
// RapoarteTXT/Receipt plus the number in five digits.
INSTANTIATE_TEST_SUITE_P(
    Files, JournalTextTest,
    testing::Values(
        JournalTextCase{"IntoTheNamedFile", "E|5|<folder>copie.txt", "|J0;N;000005;000005;", "copie.txt"},
        JournalTextCase{"ZeroIsTheLastDocument", "E|0|<folder>copie.txt", "|J0;N;000057;000057;", "copie.txt"},
        JournalTextCase{"PastTheCounterIsTheLast", "E|99|<folder>copie.txt", "|J0;N;000057;000057;", "copie.txt"},
        JournalTextCase{"NoFileGoesBesideTheZTexts", "E|5|", "|J0;N;000005;000005;", "RapoarteTXT/Receipt00005.txt"},
        JournalTextCase{"NoExtensionGoesBesideTheZTexts", "E|0|<folder>copie", "|J0;N;000057;000057;",
                        "RapoarteTXT/Receipt00057.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// Cash in on the virtual printer with amounts at and beyond what a printer takes: those
// beyond are answered with the refusal and a log line and never sent.
struct CashAmountCase {
  const char* name;
  std::string amount;
  int result;
  // The amount the journal document's single payment must hold, in cents.
  const char* kind;  // the journal document made; "" when nothing was sent
  std::int64_t cents;
};

class CashAmountTest : public SpecialCommandTest, public testing::WithParamInterface<CashAmountCase> {
 protected:
  CashAmountTest() {
    // A real virtual printer whose state lives under the test folder, so each command's effect can
    // be reloaded from disk.
    server.device.object = vprinter::CreateZekaFP(folder / "vprinter");
    EXPECT_EQ(RunSpecialCommand(server, kPath, "+|10|fond"), 0);  // the drawer holds 10.00
  }
  // The state is reloaded on every call, so the result shows what the printer saved, not cached
  // memory.
  std::vector<vprinter::Document> Journal() const {
    vprinter::PrinterState state;
    EXPECT_TRUE(vprinter::LoadState(folder / "vprinter", state));
    return state.journal;
  }
};

TEST_P(CashAmountTest, RefusedBeyondTheLimitSentWithinIt) {
  const CashAmountCase& c = GetParam();
  // Taken after the fixture's opening cash in, so the count already includes that document.
  const std::size_t before = Journal().size();

  EXPECT_EQ(RunSpecialCommand(server, kPath, "+|" + c.amount + "|schimb"), c.result);

  const std::vector<vprinter::Document> journal = Journal();
  const std::vector<std::string> logged = LogTexts();
  // An empty kind marks a refused amount: only its first character is tested.
  const bool refused = *c.kind == 0;
  EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                          [](const std::string& line) { return line.find("depaseste") != std::string::npos; }),
            refused ? 1 : 0);
  // The cash-in log line is the last one even when the amount is refused, so the refusal line
  // comes before it.
  EXPECT_EQ(logged.back(), "Bon: " + kPath + " - SumeIntroduse:" + c.amount + " schimb");
  if (refused) {
    EXPECT_EQ(journal.size(), before);
    return;
  }
  ASSERT_EQ(journal.size(), before + 1);
  EXPECT_EQ(journal.back().kind, c.kind);
  ASSERT_EQ(journal.back().payments.size(), 1u);
  EXPECT_EQ(journal.back().payments[0].amount, c.cents);
}

// Eleven integer digits are refused, while 9999999999.99 is accepted as 999999999999 cents. Half a
// cent rounds away from zero: 0.005 becomes 1 and -0.005 becomes -1. The negative amount is
// recorded as a cash-out.
INSTANTIATE_TEST_SUITE_P(Amounts, CashAmountTest,
                         testing::Values(CashAmountCase{"Huge", "100000000000000000", kAmountRefused, "", 0},
                                         CashAmountCase{"HugeNegative", "-100000000000000000", kAmountRefused, "", 0},
                                         CashAmountCase{"ElevenDigits", "99999999999", kAmountRefused, "", 0},
                                         CashAmountCase{"Largest", "9999999999.99", 0, "cash-in", 999999999999},
                                         CashAmountCase{"HalfCent", "0.005", 0, "cash-in", 1},
                                         CashAmountCase{"NegativeHalfCent", "-0.005", 0, "cash-out", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvane
