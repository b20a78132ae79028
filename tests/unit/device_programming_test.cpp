// Reading and programming the printer's settings with a scripted printer: the command
// strings sent, what is skipped, and the VAT rates change with its note.
#include "device/programming.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "device/receipt_operations.h"
#include "device/status.h"
#include "platform/paths.h"
#include "receipts/note_file.h"
#include "support/device_fixture.h"
#include "vprinter/zekafp.h"

namespace zorvane {
namespace {

using platform::Variant;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// These are the rates the printer reads back once GetTaxPercents has formatted them. The fixture
// answers "19", "9.00", "5.0", "0" and "0.00", which normalise to exactly this text, so
// programming kRates counts as no change.
constexpr const char* kRates = "19.00|9.00|5.00|0.00|0.00";

// The constructor scripts operator 1's password, a factory number, the current rates and a status
// with the daily report closed. A test answers again to replace one of these, as AnswerRates and
// AnswerDailyReport(true) do below.
class ProgrammingTest : public testing_support::DeviceFixture {
 protected:
  ProgrammingTest() {
    printer->AnswerObject("GetOperatorUserPass", {{"passwd", Variant::Str("0000")}});
    printer->AnswerText("GetFactoryNumber", {"ZK100001"});
    AnswerRates("19", "9.00", "5.0", "0", "0.00");
    AnswerDailyReport(false);
  }

  // The note printer the note folders use, as the special commands hand it down.
  NotePrinter PrintNote() {
    // The lambda captures this and calls PrintNoteFile on the fixture's server, so it must not
    // outlive the fixture.
    return [this](const std::string& file, const std::string& folder) { PrintNoteFile(server, file, folder); };
  }

  void AnswerRates(const char* a, const char* b, const char* c, const char* d, const char* e) {
    printer->AnswerObject("GetTaxPercents", {{"taxgrp1", Variant::Str(a)},
                                             {"taxgrp2", Variant::Str(b)},
                                             {"taxgrp3", Variant::Str(c)},
                                             {"taxgrp4", Variant::Str(d)},
                                             {"taxgrp5", Variant::Str(e)}});
  }
  // Flag 13 is bit 3 of ST1.
  void AnswerDailyReport(bool open) {
    printer->AnswerObject("GetStatus", {{"ST0", Variant::Int(0)},
                                        {"ST1", Variant::Int(open ? 8 : 0)},
                                        {"ST2", Variant::Int(0)},
                                        {"ST3", Variant::Int(0)},
                                        {"ST4", Variant::Int(0)},
                                        {"ST5", Variant::Int(0)}});
  }
};

// An empty field and "0" both come out as 0.00. The call list shows one read of the method
// followed by one read of each of the five fields, in order.
TEST_F(ProgrammingTest, GetTaxPercentsWritesEveryRateWithTwoDecimals) {
  AnswerRates("19", "9.5", "5.00", "", "0");
  EXPECT_EQ(GetTaxPercents(server), "19.00|9.50|5.00|0.00|0.00");
  EXPECT_THAT(printer->Calls(), ElementsAre("GetTaxPercents", "taxgrp1", "taxgrp2", "taxgrp3", "taxgrp4", "taxgrp5"));
}

// A second argument of 1 keeps the call quiet. With 0 the call also shows the list in one box
// titled PaymentTypes, with no timeout and no exit option. Empty names still get their PaymentN:
// line.
TEST_F(ProgrammingTest, GetPayTypesListsTheTenTypesAndShowsThemUnlessQuiet) {
  std::map<std::string, Variant> names;
  for (int i = 0; i < 10; ++i) names["paytype" + std::to_string(i)] = Variant::Str(i == 1 ? "Card" : "");
  names["paytype0"] = Variant::Str("Numerar");
  printer->AnswerObject("GetPayTypes", names);
  const std::string list =
      "Payment0:Numerar\r\nPayment1:Card\r\nPayment2:\r\nPayment3:\r\nPayment4:\r\nPayment5:\r\n"
      "Payment6:\r\nPayment7:\r\nPayment8:\r\nPayment9:\r\n";

  EXPECT_EQ(GetPayTypes(server, 1), list);
  EXPECT_THAT(ui.boxes, IsEmpty());

  EXPECT_EQ(GetPayTypes(server, 0), list);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "PaymentTypes");
  EXPECT_EQ(ui.boxes[0].text, list);
  EXPECT_EQ(ui.boxes[0].timeoutMs, 0);
  EXPECT_FALSE(ui.boxes[0].exitOption);
}

// run is the call under test and sent holds the exact rendered calls. An empty sent means the call
// must be skipped.
struct SettingCase {
  const char* name;
  std::function<int(Server&)> run;
  std::vector<std::string> sent;
  friend void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }
};

class SettingTest : public ProgrammingTest, public testing::WithParamInterface<SettingCase> {};

TEST_P(SettingTest, SendsItsCommandOrNothing) {
  // Each setting returns 0 whether it sent its command or skipped it, so only the call list tells
  // the two apart.
  EXPECT_EQ(GetParam().run(server), 0);
  EXPECT_THAT(printer->Calls(), ElementsAreArray(GetParam().sent));
}

// Rates go out with one decimal, followed by three -1.0 values. A pay type rate of 0 is sent as
// 1.00, and pay type 2 or an empty name sends nothing. A new operator name reads the password,
// runs ReportOperator(1,0), then sets the name with that same password. A leading space stays, a
// name of only spaces is dropped, and an apostrophe goes out unchanged. A whole day number is
// written without a fraction.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingTest,
    testing::Values(
        SettingCase{"TaxPercents",
                    [](Server& s) { return SetTaxPercentsEU(s, kRates); },
                    {"SetTaxPercentsEU('583021',19.0,9.0,5.0,0.0,0.0,-1.0,-1.0,-1.0)"}},
        SettingCase{"PayTypeWithRate",
                    [](Server& s) { return SetPayTypeEU(s, 1, "Card", 2.5); },
                    {"SetPayTypeEU('1','Card','2.50')"}},
        SettingCase{"PayTypeRateZeroSentAsOne",
                    [](Server& s) { return SetPayTypeEU(s, 3, "Tichete", 0); },
                    {"SetPayTypeEU('3','Tichete','1.00')"}},
        SettingCase{"PayTypeTwoNeverChanged", [](Server& s) { return SetPayTypeEU(s, 2, "Credit", 1); }, {}},
        SettingCase{"PayTypeWithoutName", [](Server& s) { return SetPayTypeEU(s, 4, "", 1); }, {}},
        SettingCase{
            "OperatorNameKeepsPasswordAfterOperatorReport",
            [](Server& s) { return ChangeOperatorName(s, " Ana Pop"); },
            {"GetOperatorUserPass(1)", "passwd", "ReportOperator(1,0)", "SetOperatorUserPass(1,' Ana Pop','0000')"}},
        SettingCase{"OperatorNameOfSpaces", [](Server& s) { return ChangeOperatorName(s, "   "); }, {}},
        SettingCase{
            "OperatorNameWithApostropheArrivesWhole",
            [](Server& s) { return ChangeOperatorName(s, "Ana O'Neil"); },
            {"GetOperatorUserPass(1)", "passwd", "ReportOperator(1,0)", "SetOperatorUserPass(1,'Ana O'Neil','0000')"}},
        SettingCase{"DateTimeShortest", [](Server& s) { return SetDateTime(s, 45429.5); }, {"SetDateTime(45429.5)"}},
        SettingCase{"DateTimeWholeDay", [](Server& s) { return SetDateTime(s, 45429.0); }, {"SetDateTime(45429)"}},
        SettingCase{"LocalDateTime", [](Server& s) { return SetLocalDateTime(s); }, {"SetLocalDateTime"}}));

TEST_F(ProgrammingTest, WithoutDeviceNothingIsSentOrWritten) {
  // With no device object each call returns 0 or an empty text. Nothing reaches the printer, the
  // operator or the folder.
  server.device.object = nullptr;
  EXPECT_EQ(GetTaxPercents(server), "");
  EXPECT_EQ(GetPayTypes(server, 0), "");
  EXPECT_EQ(SetTaxPercentsEU(server, kRates), 0);
  EXPECT_EQ(ProgramVatRates(server, "21.00|9.00|5.00|0.00|0.00", PrintNote()), 0);
  EXPECT_EQ(SetPayTypeEU(server, 1, "Card", 1), 0);
  EXPECT_EQ(ChangeOperatorName(server, "Ana"), 0);
  EXPECT_EQ(SetDateTime(server, 45429), 0);
  EXPECT_THAT(printer->Calls(), IsEmpty());
  EXPECT_THAT(ui.boxes, IsEmpty());
  EXPECT_FALSE(folder.Exists("tvas.txt"));
}

struct UnchangedCase {
  const char* name;
  const char* rates;
  std::vector<std::string> sent;
  friend void PrintTo(const UnchangedCase& c, std::ostream* os) { *os << c.name; }
};

class UnchangedRatesTest : public ProgrammingTest, public testing::WithParamInterface<UnchangedCase> {};

// When nothing changes, neither tvas.txt nor the Note folder is created.
TEST_P(UnchangedRatesTest, ChangeNothing) {
  EXPECT_EQ(ProgramVatRates(server, GetParam().rates, PrintNote()), 0);
  EXPECT_THAT(printer->Calls(), ElementsAreArray(GetParam().sent));
  EXPECT_FALSE(folder.Exists("tvas.txt"));
  EXPECT_FALSE(folder.Exists("Note"));
}

const std::vector<std::string> kRatesRead = {"GetTaxPercents", "taxgrp1", "taxgrp2", "taxgrp3", "taxgrp4", "taxgrp5"};

// Spaces around the rates are ignored in the comparison. A non-zero group E is refused before the
// printer is even read, so that row expects no call at all.
INSTANTIATE_TEST_SUITE_P(ProgramVatRates, UnchangedRatesTest,
                         testing::Values(UnchangedCase{"SameAsThePrinter", kRates, kRatesRead},
                                         UnchangedCase{"SameWhenTrimmed", "  19.00|9.00|5.00|0.00|0.00 ", kRatesRead},
                                         UnchangedCase{"GroupENotZero", "21.00|11.00|5.00|0.00|9.00", {}}));

// Old rates appear as read from the printer, with two decimals. New rates keep the caller's
// spelling, so "21" and "0" stay as written. Each rate is right-aligned in five characters, and
// every line ends in CRLF.
const char* const kNote =
    "CoteTVA Vechi:\r\n"
    "---------------------------\r\n"
    "A: 19.00%     B:  9.00%     \r\n"
    "C:  5.00%     D:  0.00%     \r\n"
    "E:  0.00%\r\n"
    "---------------------------\r\n"
    "CoteTVA Noi:\r\n"
    "---------------------------\r\n"
    "A:    21%     B: 11.00%     \r\n"
    "C:  5.00%     D:  0.00%     \r\n"
    "E:     0%\r\n"
    "---------------------------\r\n";

TEST_F(ProgrammingTest, NewRatesOnAClosedDayAreSetWrittenAndPrinted) {
  // On a closed day the rates are set first, then the note is written to tvas.txt and printed.
  EXPECT_EQ(ProgramVatRates(server, "21|11.00|5.00|0.00|0", PrintNote()), 0);

  EXPECT_EQ(folder.Read("tvas.txt"), kNote);
  // The printed copy is archived by the note printer; the printer is not fiscalised.
  const std::string sep(1, platform::PathSeparator());
  // After printing, the copy under Note is moved to Note/Backup/proba. Its new name is tvas.txt,
  // then fourteen digits, a dash, four digits and .txt.
  EXPECT_FALSE(folder.Exists("Note" + sep + "tvas.txt"));
  const std::vector<std::string> archived =
      testing_support::NamesIn(folder / ("Note" + sep + "Backup" + sep + "proba"));
  ASSERT_EQ(archived.size(), 1u);
  EXPECT_TRUE(std::regex_match(archived[0], std::regex("tvas\\.txt[0-9]{14}-[0-9]{4}\\.txt"))) << archived[0];
  EXPECT_EQ(folder.Read("Note" + sep + "Backup" + sep + "proba" + sep + archived[0]), kNote);
  EXPECT_EQ(printer->CountOf("SendCommandDirect"), 2);  // only the note's opening and closing
  // SetTaxPercentsEU passes "21" and "0" as written and the other rates with one decimal. The note
  // opens with '.1;' and operator 1's password. Each line, without its CRLF, is printed by
  // PrintText with 0 between two line feeds, and '/' closes the note.
  EXPECT_THAT(printer->CallsOf({"SetTaxPercentsEU", "SendCommandDirect", "LineFeed", "PrintText"}),
              ElementsAre("SetTaxPercentsEU('583021',21,11.0,5.0,0.0,0,-1.0,-1.0,-1.0)", "SendCommandDirect('.1;0000')",
                          "LineFeed", "PrintText('CoteTVA Vechi:',0)", "PrintText('---------------------------',0)",
                          "PrintText('A: 19.00%     B:  9.00%     ',0)", "PrintText('C:  5.00%     D:  0.00%     ',0)",
                          "PrintText('E:  0.00%',0)", "PrintText('---------------------------',0)",
                          "PrintText('CoteTVA Noi:',0)", "PrintText('---------------------------',0)",
                          "PrintText('A:    21%     B: 11.00%     ',0)", "PrintText('C:  5.00%     D:  0.00%     ',0)",
                          "PrintText('E:     0%',0)", "PrintText('---------------------------',0)", "LineFeed",
                          "SendCommandDirect('/')"));
}

TEST_F(ProgrammingTest, NewRatesOnAnOpenDayComeAfterTheZReport) {
  AnswerDailyReport(true);
  // The older, longer note must be replaced whole, so afterwards tvas.txt holds exactly kNote,
  // with none of the old tail.
  folder.Write("tvas.txt", "an older note that is longer than the new one\r\n");

  EXPECT_EQ(ProgramVatRates(server, "21|11.00|5.00|0.00|0", PrintNote()), 0);

  const std::vector<std::string> sent = printer->CallsOf({"SendCommandDirect", "SetTaxPercentsEU"});
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent.back(), "SendCommandDirect('/')");
  // The Z report is sent once, immediately before the new rates. The closing '/' of the note is
  // the last of these commands.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "SendCommandDirect('|Z')"), 1);
  EXPECT_EQ(std::find(sent.begin(), sent.end(), "SendCommandDirect('|Z')") + 1,
            std::find(sent.begin(), sent.end(), "SetTaxPercentsEU('583021',21,11.0,5.0,0.0,0,-1.0,-1.0,-1.0)"));
  EXPECT_EQ(folder.Read("tvas.txt"), kNote);
}

// On the virtual printer, which like a real one refuses new rates while the day is open.
TEST_F(ProgrammingTest, VirtualPrinterTakesTheNewRatesAfterTheZReport) {
  server.device.object = vprinter::CreateZekaFP(folder / "vprinter");
  OfficialSumsEx(server, 1, 0, 10.00, "");  // a cash-in opens the day
  // Index 12 is flag 13, the bit that AnswerDailyReport sets.
  ASSERT_EQ(StatusFlags(StatusBytes(server))[12], '1');

  EXPECT_EQ(ProgramVatRates(server, "21.00|11.00|5.00|0.00|0.00", PrintNote()), 0);

  EXPECT_EQ(GetTaxPercents(server), "21.00|11.00|5.00|0.00|0.00");
  EXPECT_EQ(StatusFlags(StatusBytes(server))[12], '0');
  // The old rates in the note are the ones the virtual printer held, not the fixture's scripted
  // answers. The new rates are printed with two decimals, as they were given.
  EXPECT_EQ(folder.Read("tvas.txt"),
            "CoteTVA Vechi:\r\n---------------------------\r\nA: 21.00%     B: 11.00%     \r\n"
            "C:  0.00%     D:  0.00%     \r\nE:  0.00%\r\n---------------------------\r\nCoteTVA Noi:\r\n"
            "---------------------------\r\nA: 21.00%     B: 11.00%     \r\nC:  5.00%     D:  0.00%     \r\n"
            "E:  0.00%\r\n---------------------------\r\n");
}

}  // namespace
}  // namespace zorvane
