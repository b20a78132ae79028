// The tray menu's commands against a scripted printer and a scripted operator: the
// prompts each one shows, how the answers are read, and what reaches the printer.
#include "operator/menu_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "operator/operator_loop.h"
#include "operator/prompts.h"
#include "operator/tray_menu.h"
#include "platform/files.h"
#include "server/message_boxes.h"
#include "support/device_fixture.h"

namespace zorvane {
namespace {

using platform::Variant;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

// Answers the input boxes from a script, in order (an empty answer once it runs out),
// and records each box as "title|prompt|pre-filled text".
class MenuOperator : public testing_support::ScriptedOperator {
 public:
  // Handed out by AskText front first; once they run out every box gets an empty answer.
  std::deque<std::string> answers;
  std::vector<std::string> prompts;
  // Returned by every AskPassword call; ExitProcedure compares it with the exit and service
  // passwords.
  std::string password;
  // Handed out by NextEvent front first; when none are left a default-built event is returned.
  std::deque<platform::OperatorEvent> events;
  std::vector<std::string> menuChanges;  // "id|label|enabled", or "+<title>" for an appended submenu
  // Counts ToggleLog calls, which the log menu entry makes.
  int logToggles = 0;

  std::string AskText(const std::string& title, const std::string& prompt, const std::string& prefilled) override {
    prompts.push_back(title + "|" + prompt + "|" + prefilled);
    if (answers.empty()) return "";
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::string AskPassword(const std::string&) override { return password; }
  // Keeps the menu the window is opened with and always reports success.
  bool OpenWindow(const platform::OperatorWindowSetup& setup) override {
    menu = setup.menu;
    return true;
  }
  // The wait argument is ignored, so a loop pass never blocks.
  platform::OperatorEvent NextEvent(int) override {
    if (events.empty()) return {};
    const platform::OperatorEvent event = events.front();
    events.pop_front();
    return event;
  }
  void ToggleLog() override { ++logToggles; }
  void SetMenuEntry(int id, const std::string& label, bool enabled) override {
    menuChanges.push_back(std::to_string(id) + "|" + label + "|" + (enabled ? "on" : "off"));
  }
  void AppendMenuEntry(const platform::MenuEntry& entry) override { menuChanges.push_back("+" + entry.label); }
  void SetTooltip(const std::string&) override {}

  // The entries from OpenWindow, kept as given.
  std::vector<platform::MenuEntry> menu;
};

// The members that do the commands' work (the readings around them are left out).
const std::vector<std::string> kWork = {"ReportOperator",
                                        "ReportArticles",
                                        "DepartmentReport",
                                        "ReportFiscalByBlockEx",
                                        "ReportFiscalByDateEx",
                                        "ReportFiscalPaymentByBlock",
                                        "ReportFiscalPaymentByDate",
                                        "PrintSpecFMreport",
                                        "PrintSpecFMreportByDate",
                                        "PrintSpecFMreportByReportNo",
                                        "PrintEJreportByDate",
                                        "PrintEJreportByRecNo",
                                        "PrintEJreportZreportNo",
                                        "PrintEJReportAll",
                                        "ReportEJ2",
                                        "SendCommandDirect",
                                        "ExportEJreportZreportNo",
                                        "GetFirstZ",
                                        "GetLastZ",
                                        "OfficialSumsEx",
                                        "Terminatebon",
                                        "CalcIntermediateSum2",
                                        "Diagnostic",
                                        "SetDateTime"};

// Sets up a fiscalized printer with report 125 open, last receipt 42 and operator password 0001.
// The clock reads 2024-03-10 14:30:05, which every date prompt pre-fills.
class MenuCommandTest : public testing::Test {
 protected:
  MenuCommandTest() {
    server.device.object = printer;
    server.device.decimalSeparator = ".";
    server.device.fiscalized = 1;
    server.settings.MSGTIMEOUT = 5000;
    server.settings.COM = 3;
    server.settings.PORT = 115200;
    OpenReport(125);
    LastReceipt(42);
    // GetOperatorUserPass supplies the password that OfficialSumsEx receives. GetFirstZ and
    // GetLastZ answer 120 and 124, the range an export by date sends on.
    printer->AnswerObject("GetOperatorUserPass", {{"passwd", Variant::Str("0001")}});
    printer->AnswerInt("GetFirstZ", {120});
    printer->AnswerInt("GetLastZ", {124});
  }

  // The printer's daily-report counter is one less than the open report's number.
  void OpenReport(int n) { printer->AnswerObject("GetDailyReport", {{"counter", Variant::Int(n - 1)}}); }
  // Last receipt number, the upper bound of both copy commands; 0 means there is nothing to copy.
  void LastReceipt(int n) { printer->AnswerInt("GetBonNumber", {n}); }
  // Keeps only calls named in kWork, so readings such as GetDailyReport or GetBonNumber never
  // appear in the expected lists.
  std::vector<std::string> Work() const { return printer->CallsOf(kWork); }

  testing_support::TestFolder folder;
  platform::TestClock clock{{2024, 3, 10, 14, 30, 5, 0}};
  MenuOperator ui;
  // Takes the clock, operator and folder path; the printer is attached in the constructor body,
  // after every member is built.
  Server server{clock, ui, folder.text()};
  std::shared_ptr<testing_support::FakePrinter> printer = std::make_shared<testing_support::FakePrinter>();
};

// One menu command: its id, the open report it runs with, the operator's answers, the boxes it
// must show and the work calls it must make, rendered as name(arguments) with strings quoted.
struct CommandCase {
  const char* name;
  int id;
  int openReport;
  std::vector<std::string> answers;
  std::vector<std::string> prompts;  // "title|prompt|pre-filled"
  std::vector<std::string> work;     // calls that did the work, rendered
  friend void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }
};

class MenuCommandCaseTest : public MenuCommandTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(MenuCommandCaseTest, PromptsAndWhatReachesThePrinter) {
  // Sets this case's open report before the command reads it.
  OpenReport(GetParam().openReport);
  ui.answers.assign(GetParam().answers.begin(), GetParam().answers.end());
  RunMenuCommand(server, GetParam().id);
  // Both lists are compared whole and in order, so an extra prompt or call fails the case.
  EXPECT_THAT(ui.prompts, ElementsAreArray(GetParam().prompts));
  EXPECT_THAT(Work(), ElementsAreArray(GetParam().work));
}

// With report 125 open, the block prompt offers 0001-0125 and pre-fills the last ten reports plus
// the open one, 115-125. A range answer yields its first two dash-separated numbers, so 3-9-12
// gives 3 to 9. A single number, a leading dash or an empty answer makes no call for command 106.
const char* const kBlock125 = "Raport Fiscal To Fiscal Printer:|Block Number (0001-0125) :|115-125";
// Start and end prompts pre-fill the clock's time, and an empty start answer ends the command
// before the end prompt. kShortStart differs only in wording and is shown by the journal-by-date
// command.
const char* const kStart = "Data Inceput|Data Inceput (yyyy-mm-dd hh:ii:ss)|2024-03-10 14:30:05";
const char* const kShortStart = "Data Inceput|Data (yyyy-mm-dd hh:ii:ss)|2024-03-10 14:30:05";
const char* const kEnd = "Data Sfarsit|Data Sfarsit (yyyy-mm-dd hh:ii:ss)|2024-03-10 14:30:05";

// Dates reach the printer as day counts with the time as a fraction of a day, so 10:00 adds 10/24,
// about 0.4167. The monthly report run on 10 March covers February: 45323 up to 45351 plus one
// second short of a day, 29 days in a leap year. An export by date asks GetFirstZ with the start
// day's last second and GetLastZ with the end day's midnight, then exports their 120 to 124. Cash
// out is negated and a decimal comma reads as a point. A negative, zero or non-numeric amount
// makes no call.
INSTANTIATE_TEST_SUITE_P(
    Commands, MenuCommandCaseTest,
    testing::Values(
        CommandCase{"OperatorReportX", 98, 125, {}, {}, {"ReportOperator(0,0)"}},
        CommandCase{"PluReportZ", 1010, 125, {}, {}, {"ReportArticles(1)"}},
        CommandCase{"DepartmentReportZ", 2011, 125, {}, {}, {"SendCommandDirect('vZ')"}},
        CommandCase{"WholeJournalToSdCard", 2035, 125, {}, {}, {"PrintEJReportAll(4)"}},
        CommandCase{
            "BlockRangeAsPrefilled", 106, 125, {"115-125"}, {kBlock125}, {"ReportFiscalByBlockEx(0,115,125,0)"}},
        CommandCase{"FewReportsOfferOneToOne",
                    110,
                    7,
                    {"1-1"},
                    {"Raport Detaliat Fiscal To USB:|Block Number (0001-0001) :|1-1"},
                    {"ReportFiscalByBlockEx(1,1,1,2)"}},
        CommandCase{"ThirdNumberIgnored", 106, 125, {"3-9-12"}, {kBlock125}, {"ReportFiscalByBlockEx(0,3,9,0)"}},
        CommandCase{"SingleNumberIsNoRange", 106, 125, {"5"}, {kBlock125}, {}},
        CommandCase{"LeadingDashIsNoRange", 106, 125, {"-5"}, {kBlock125}, {}},
        CommandCase{"CancelledRange", 106, 125, {""}, {kBlock125}, {}},
        CommandCase{"PaymentReportDetailed",
                    113,
                    125,
                    {"2-4"},
                    {"Raport Detaliat Fiscal Payment:|Block Number (0001-0125) :|115-125"},
                    {"ReportFiscalPaymentByBlock(1,2,4)"}},
        CommandCase{"JournalByReceiptNumber",
                    2028,
                    125,
                    {"10-12"},
                    {"Print EJ Report By Receipt No:|Receipt Number (0001-0125) :|115-125"},
                    {"PrintEJreportByRecNo(2,10,12)"}},
        CommandCase{"JournalByBlockToPrinter",
                    2030,
                    125,
                    {"120-121"},
                    {"Print EJ Report By Block No:|Block Number (0001-0125) :|115-125"},
                    {"PrintEJreportZreportNo(1,120,121)"}},
        CommandCase{"SingleJournalReport",
                    2049,
                    125,
                    {"124"},
                    {"Print EJ Report By Block No:|Block Number :|125"},
                    {"PrintEJreportZreportNo(1,124,124)"}},
        CommandCase{"SingleJournalReportCancelledPassesZero",
                    2049,
                    7,
                    {""},
                    {"Print EJ Report By Block No:|Block Number :|1"},
                    {"PrintEJreportZreportNo(1,0,0)"}},
        CommandCase{"FiscalByDateToUsb",
                    115,
                    125,
                    {"2024-05-17 10:00:00", "2024-05-31 23:00:00"},
                    {kStart, kEnd},
                    {"ReportFiscalByDateEx(0,45429.4166666667,45443.9583333333,2)"}},
        CommandCase{"JournalByDateShortPrompt",
                    2026,
                    125,
                    {"2024-05-17 10:00:00", "2024-05-31 23:00:00"},
                    {kShortStart, kEnd},
                    {"PrintEJreportByDate(4,17,5,24,31,5,24)"}},
        CommandCase{"CancelledStartDateAsksNoMore", 120, 125, {""}, {kStart}, {}},
        CommandCase{"MonthlyReportOfFebruary", 2051, 125, {}, {}, {"ReportFiscalByDateEx(0,45323,45351.9999884259,0)"}},
        CommandCase{"ExportByBlockSingleNumber",
                    3003,
                    125,
                    {"5"},
                    {"Raport XML To USB:|Block Number (0001-0125) :|115-125"},
                    {"ExportEJreportZreportNo(2,5,5)"}},
        CommandCase{"ExportByDate",
                    3002,
                    125,
                    {"2024-05-17 10:00:00", "2024-05-31 23:00:00"},
                    {kStart, kEnd},
                    {"GetFirstZ(45429.9999884259)", "GetLastZ(45443)", "ExportEJreportZreportNo(4,120,124)"}},
        CommandCase{
            "CashIn", 5001, 125, {"12.5"}, {"Sume Introduse|Sume Introduse|"}, {"OfficialSumsEx(1,'0001',0,12.5,'')"}},
        CommandCase{"CashOutNegated",
                    5002,
                    125,
                    {"50.5"},
                    {"Sume Scoase|Sume Scoase|"},
                    {"OfficialSumsEx(1,'0001',0,-50.5,'')"}},
        CommandCase{"CashOutWithDecimalComma",
                    5002,
                    125,
                    {"50,5"},
                    {"Sume Scoase|Sume Scoase|"},
                    {"OfficialSumsEx(1,'0001',0,-50.5,'')"}},
        CommandCase{"NegativeCashOutIgnored", 5002, 125, {"-3"}, {"Sume Scoase|Sume Scoase|"}, {}},
        CommandCase{"TextIsNoAmount", 5001, 125, {"50 lei"}, {"Sume Introduse|Sume Introduse|"}, {}},
        CommandCase{"ZeroIsNoAmount", 5001, 125, {"0"}, {"Sume Introduse|Sume Introduse|"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The range is clipped to the last receipt, 5, so 3-8 copies 3, 4 and 5. The title carries the
// open report as Z0125 and the box pre-fills the last receipt. The three copies sleep at least 750
// ms in all, and each copy logs its receipt number as four digits.
TEST_F(MenuCommandTest, CopyRangePrintsOnlyExistingReceiptsEachAfterAPause) {
  LastReceipt(5);
  ui.answers = {"3-8"};
  RunMenuCommand(server, kMenuCopyRange);
  EXPECT_THAT(ui.prompts, ElementsAre("Z:Z0125 - Copie Bon:|Copie Bon (0001-0005) :|5"));
  EXPECT_THAT(printer->CallsOf({"ReportEJ2"}), ElementsAre("ReportEJ2(3)", "ReportEJ2(4)", "ReportEJ2(5)"));
  EXPECT_GE(clock.SleptMs(), 750);
  const std::string log = folder.Read("log.log");
  EXPECT_THAT(log, HasSubstr("Bon : Copie Z:Z0125 Nr.:0003\r\n"));
  EXPECT_THAT(log, HasSubstr("Bon : Copie Z:Z0125 Nr.:0005\r\n"));
  EXPECT_THAT(log, testing::Not(HasSubstr("Nr.:0006")));
}

// A single number copies just that receipt, and the copy-last entry copies receipt 42. The answer
// 43 lies past the last receipt and prints nothing.
TEST_F(MenuCommandTest, CopyOfOneNumberAndOfTheLastReceipt) {
  ui.answers = {"40"};
  RunMenuCommand(server, kMenuCopyRange);
  RunMenuCommand(server, kMenuCopyLast);
  ui.answers = {"43"};  // beyond the last receipt
  RunMenuCommand(server, kMenuCopyRange);
  EXPECT_THAT(printer->CallsOf({"ReportEJ2"}), ElementsAre("ReportEJ2(40)", "ReportEJ2(42)"));
  EXPECT_THAT(folder.Read("log.log"), HasSubstr("Bon : Copie Z:Z0125 Nr.:0042\r\n"));
}

// With last receipt 0, neither copy command shows a box or prints.
TEST_F(MenuCommandTest, NoCopyWithoutReceipts) {
  LastReceipt(0);
  RunMenuCommand(server, kMenuCopyRange);
  RunMenuCommand(server, kMenuCopyLast);
  EXPECT_THAT(ui.prompts, IsEmpty());
  EXPECT_THAT(printer->CallsOf({"ReportEJ2"}), IsEmpty());
}

// A command id, the file it must write into SERVERDIR and that file's whole content.
struct QueuedCase {
  int id;
  const char* file;
  const char* content;
};

// The X and Z daily reports are queued as files in the server's input folder and never reach the
// printer directly. Commands 104 and 105 add |D to the line.
TEST_F(MenuCommandTest, DailyReportsAreQueuedAsCommandFiles) {
  const std::string serverDir = folder.text() + "bonuri" + platform::PathSeparator();
  ASSERT_TRUE(platform::MakeDirectory(platform::PathOf(serverDir)));
  server.settings.SERVERDIR = serverDir;
  for (const QueuedCase& c : {QueuedCase{1020, "RaportX.txt", "X\r\n"}, QueuedCase{103, "RaportZ.txt", "Z\r\n"},
                              QueuedCase{104, "RaportX.txt", "X|D\r\n"}, QueuedCase{105, "RaportZ.txt", "Z|D\r\n"}}) {
    RunMenuCommand(server, c.id);
    EXPECT_EQ(folder.Read(std::string("bonuri") + platform::PathSeparator() + c.file), c.content) << c.id;
  }
  EXPECT_THAT(Work(), IsEmpty());
}

// When SERVERDIR does not exist the file cannot be written, and the log names the file.
TEST_F(MenuCommandTest, DailyReportWithoutInputFolderIsLogged) {
  server.settings.SERVERDIR = folder.text() + "lipsa" + platform::PathSeparator();
  RunMenuCommand(server, 1020);
  EXPECT_THAT(folder.Read("log.log"), HasSubstr("RaportX.txt nu s-a putut scrie"));
}

// Command 6000 closes a receipt whose payment has started and is paid once the subtotal reads 0.
TEST_F(MenuCommandTest, PaidReceiptWithZeroSubtotalIsClosed) {
  printer->AnswerObject("GetCurrentBonInfo",
                        {{"paystarted", Variant::Int(1)}, {"paid", Variant::Int(1)}, {"powerDown", Variant::Int(0)}});
  printer->AnswerObject("CalcIntermediateSum2", {{"subtotal", Variant::Real(0)}});
  RunMenuCommand(server, 6000);
  EXPECT_THAT(printer->CallsOf({"Terminatebon"}), ElementsAre("Terminatebon(1)"));
}

// With no payment started, the command neither reads the subtotal nor closes anything.
TEST_F(MenuCommandTest, NoReceiptOpenNothingIsClosed) {
  printer->AnswerObject("GetCurrentBonInfo", {{"paystarted", Variant::Int(0)}});
  RunMenuCommand(server, 6000);
  EXPECT_THAT(printer->CallsOf({"Terminatebon", "CalcIntermediateSum2"}), IsEmpty());
}

// ExitProcedure checks the password. An unknown one does nothing. The service code, in any letter
// case and with surrounding blanks, appends the service submenu once. The exit password sets
// loop.quit.
TEST_F(MenuCommandTest, ExitCodeEndsTheLoopAndTheServiceCodeAddsTheServiceMenu) {
  OperatorLoop loop;
  ui.password = "abc";
  ExitProcedure(server, loop);
  EXPECT_FALSE(loop.quit);
  EXPECT_THAT(ui.menuChanges, IsEmpty());

  std::string code = ServiceMenuCode(server);
  // Lowered here to show that the comparison ignores letter case.
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ui.password = " " + code + " ";
  ExitProcedure(server, loop);
  ExitProcedure(server, loop);  // the menu never gets it twice
  EXPECT_THAT(ui.menuChanges, ElementsAre("+Ser&vice\tV"));
  EXPECT_FALSE(loop.quit);

  ui.password = " 731 ";
  ExitProcedure(server, loop);
  EXPECT_TRUE(loop.quit);
}

// The code has eight characters, repeats for the same server and differs for another folder. The
// fixed pair below pins how it is derived from the installation identifier.
TEST_F(MenuCommandTest, ServiceCodeIsEightCharactersOfTheInstallation) {
  const std::string code = ServiceMenuCode(server);
  EXPECT_EQ(code.size(), 8u);
  EXPECT_EQ(code, ServiceMenuCode(server));
  Server other(clock, ui, folder.text() + "alta" + platform::PathSeparator());
  EXPECT_NE(code, ServiceMenuCode(other));
  // The technician's scripts/service-code gives the same for the identifier shown.
  Server shop(clock, ui, "C:\\Zorvane\\");
  EXPECT_EQ(InstallationIdentifier(shop), "ZV-E3E5");
  EXPECT_EQ(ServiceMenuCode(shop), "E4498D26");
}

// StartOperatorLoop writes entries 101 and 102 from tray.copyEntryLabel and copyEntryEnabled;
// entry 102 keeps a dotted label.
TEST_F(MenuCommandTest, LoopDispatchesMenuEventsAndFollowsTheCopyEntries) {
  OperatorLoop loop;
  server.tray.copyEntryLabel = "Copie Bon nr: 0042";
  server.tray.copyEntryEnabled = true;
  StartOperatorLoop(server, loop);
  EXPECT_THAT(ui.menuChanges, ElementsAre("101|Copie Bon nr: 0042|on", "102|Copie Bon nr: ....|on"));

  ui.events = {{platform::OperatorEvent::Kind::Command, kMenuLog}, {platform::OperatorEvent::Kind::Command, 98}};
  // Each pass handles one event: the log entry toggles the log, and command 98 runs the operator X
  // report.
  OperatorLoopPass(server, loop);
  OperatorLoopPass(server, loop);
  EXPECT_EQ(ui.logToggles, 1);
  EXPECT_THAT(Work(), ElementsAre("ReportOperator(0,0)"));

  server.tray.copyEntryLabel = "Co&pie Bon nr: 0043";
  // A pass with no event still rewrites both copy entries after the label changes. The ampersand
  // is passed through unchanged, and 102 is written last.
  OperatorLoopPass(server, loop);
  EXPECT_EQ(ui.menuChanges.back(), "102|Copie Bon nr: ....|on");
  EXPECT_EQ(ui.menuChanges[ui.menuChanges.size() - 2], "101|Co&pie Bon nr: 0043|on");

  // An end-of-session event ends the loop.
  ui.events = {{platform::OperatorEvent::Kind::EndSession, 0}};
  OperatorLoopPass(server, loop);
  EXPECT_TRUE(loop.quit);
}

}  // namespace
}  // namespace zorvane
