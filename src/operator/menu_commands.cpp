/*
 * Turns a tray menu identifier into its command: RunMenuCommand offers the identifier first to the
 * range table, then to the date table, then to its own switch. Commands that need input ask the
 * operator through server.ui, parse the answer and call the device operation, choosing the
 * destination from the entry's place in its trio. The X and Z reports are not run here; they are
 * written as command files into SERVERDIR. Everything a command uses comes from the Server passed
 * in, and nothing is kept between calls.
 */
#include "operator/menu_commands.h"

#include <algorithm>
#include <string>

#include "device/device_clock.h"
#include "device/number_format.h"
#include "device/receipt_operations.h"
#include "device/reports.h"
#include "device/status.h"
#include "operator/prompts.h"
#include "operator/tray_menu.h"
#include "platform/files.h"
#include "platform/process.h"
#include "receipts/command_files.h"
#include "receipts/native_check.h"
#include "server/text.h"

namespace zorvane {

namespace {

// The destination of the entry at place 0, 1 or 2 of a trio "To Fiscal Printer", "To
// USB", "To SDCARD"; printer is the family's code for the printer.
int Destination(int place, int printer) { return place == 0 ? printer : place == 1 ? kToUsbStick : kToSdCard; }

std::string Ask(Server& server, const std::string& title, const PromptText& text) {
  return server.ui.AskText(title, text.prompt, text.prefilled);
}

// The daily X or Z report as a command file for the native processor, which the folder
// scan of this same pass takes up with its locking, answers and error handling.
void QueueDailyReport(Server& server, const char* file, const char* line) {
  // SERVERDIR is joined to the file name without a separator, so it has to end in one already; the
  // line ends in CR LF.
  const std::string folder = server.settings.SERVERDIR;
  const bool written = !folder.empty() && platform::IsDirectory(platform::PathOf(folder)) &&
                       platform::WriteWholeFile(platform::PathOf(folder + file), std::string(line) + "\r\n");
  // An empty SERVERDIR, a missing folder and a failed write all reach the same log line, and no
  // report is run in place of the file.
  if (!written)
    server.log.WriteLog(std::string("Meniu: ") + file + " nu s-a putut scrie in SERVERDIR '" + folder + "'.");
}

// The range prompt with its title; op runs only for an answer that is a range.
template <typename Operation>
void RangeCommand(Server& server, const std::string& title, bool receiptNumbers, Operation op) {
  // OpenReportNumber prefills the prompt; receiptNumbers is true only for the EJ-by-receipt
  // entries 2027 to 2029.
  const Range range = ParseRange(Ask(server, title, RangePrompt(OpenReportNumber(server), receiptNumbers)));
  if (range.isRange) op(range.first, range.last);
}

// The two date prompts; a cancelled one ends the command. firstPrompt is the start
// date's prompt line.
bool AskDates(Server& server, const std::string& firstPrompt, std::string& start, std::string& end) {
  // Both prompts are prefilled with the current clock time; an empty start ends the command before
  // the end date is asked.
  start = server.ui.AskText("Data Inceput", firstPrompt, PromptDateTime(server.clock.Now()));
  if (start.empty()) return false;
  end = server.ui.AskText("Data Sfarsit", "Data Sfarsit (yyyy-mm-dd hh:ii:ss)", PromptDateTime(server.clock.Now()));
  return !end.empty();
}

// shortPrompt is used by the special FM and EJ date entries (2023 to 2026); the fiscal reports
// keep the full start prompt.
template <typename Operation>
void DateCommand(Server& server, bool shortPrompt, Operation op) {
  std::string start, end;
  const std::string prompt = shortPrompt ? "Data (yyyy-mm-dd hh:ii:ss)" : "Data Inceput (yyyy-mm-dd hh:ii:ss)";
  if (AskDates(server, prompt, start, end)) op(start, end);
}

void ExportByBlock(Server& server, int destination) {
  const std::string answer = Ask(server, "Raport XML To USB:", RangePrompt(OpenReportNumber(server)));
  const Range range = ParseRange(answer);
  if (range.isRange) {
    ExportEJreportZreportNo(server, destination, range.first, range.last);
    return;
  }
  // An answer that is not a range is read as one report number: only the text before any '-' goes
  // to IntegerValue, so '12-' exports report 12 as both first and last.
  const std::int32_t report = IntegerValue(answer.substr(0, answer.find('-')));
  ExportEJreportZreportNo(server, destination, report, report);
}

// Unlike the other date commands, the export passes both dates through ReducedDate first.
void ExportByDate(Server& server, int destination) {
  std::string start, end;
  if (AskDates(server, "Data Inceput (yyyy-mm-dd hh:ii:ss)", start, end))
    ExportJournalBetween(server, destination, ReducedDate(start), ReducedDate(end));
}

void CopyLastReceipt(Server& server) {
  const std::int64_t last = GetBonNumber(server);
  // When no receipt number above 0 exists, nothing is printed.
  if (last > 0) PrintReceiptCopy(server, last);
}

void CopyReceipts(Server& server) {
  const std::int64_t last = GetBonNumber(server);
  if (last <= 0) return;
  // The prompt shows the allowed span, e.g. last 37 gives 'Copie Bon (0001-0037) :', and is
  // prefilled with 37.
  const std::string answer = server.ui.AskText("Z:" + ZFolderName(server) + " - Copie Bon:",
                                               "Copie Bon (0001-" + ZeroPadded(last, 4) + ") :", std::to_string(last));
  const Range range = ParseRange(answer);
  if (!range.isRange) {
    // A single number is printed only when it lies in 1..last; any other answer does nothing.
    const std::int64_t number = IntegerValue(answer);
    if (number > 0 && number <= last) PrintReceiptCopy(server, number);
    return;
  }
  // Numbers outside 1..last are skipped, so the loop runs over the part inside.
  const std::int64_t from = std::max<std::int64_t>(range.first, 1);
  // For example, range 0-50 with last 37 copies 1 to 37; a range wholly above last leaves from
  // above to and prints nothing.
  const std::int64_t to = std::min<std::int64_t>(range.last, last);
  for (std::int64_t number = from; number <= to; ++number) {
    // The 250 ms pause comes before every copy, including the first.
    server.clock.SleepMs(250);
    PrintReceiptCopy(server, number);
  }
}

// An amount typed by the operator: a number as the native check reads one (a comma as
// the point: the operator's keyboard may give either) with at most two decimals, blanks
// only around it. Anything else is logged and is no amount: 0.
double TypedAmount(Server& server, const std::string& answer) {
  std::string text = Trim(answer);
  std::replace(text.begin(), text.end(), ',', '.');
  const std::size_t point = text.find('.');
  const bool valid = IsNumber(text) && text.find_first_of(" \t") == std::string::npos &&
                     (point == std::string::npos || text.size() - point - 1 <= 2);
  if (!valid) {
    // An answer that is empty after trimming returns 0 without a log line.
    if (!text.empty()) server.log.WriteLog("Meniu: '" + answer + "' nu este o suma de bani; nu se face nimic.");
    return 0;
  }
  return RealValue(text);
}

void CashMovement(Server& server, const char* title, int sign) {
  const double amount = TypedAmount(server, server.ui.AskText(title, title, ""));
  // Only a positive amount is posted; sign makes it a withdrawal, so 20 typed under 'Sume Scoase'
  // reaches OfficialSumsEx as -20.
  if (amount > 0) OfficialSumsEx(server, 1, 0, sign * amount, "");
}

void ClosePaidReceipt(Server& server) {
  // Receipts whose ReceiptState is below 3 are left alone.
  if (ReceiptState(server) < 3) return;
  // Comparing the two-decimal text rather than the double lets a tiny floating remainder still
  // count as paid.
  if (FormatDecimal(CalcIntermediateSum2Read(server, 0, 0, 0), 2) == "0.00") Terminatebon(server, 1);
}

// The journal export program runs while the loop waits for its end.
void RunExportProgram(Server& server) {
  platform::StartOptions options;
  options.wait = true;
  options.workingFolder = server.workingFolder;
  // The program is kExportProgram plus '.exe' in the server's working folder and runs there; a
  // failed start is only logged.
  const std::string program = server.InWorkingFolder(std::string(kExportProgram) + ".exe");
  if (!platform::StartProgram(program, "", options))
    server.log.WriteLog("Meniu: programul " + program + " nu a putut fi pornit.");
}

// The commands that take a number range: title, operation.
bool RunRangeCommand(Server& server, int id) {
  struct Block {
    int id;
    const char* title;
    int detail;
    int destination;
  };
  // 106 to 108 are the plain fiscal report and 109 to 111 the detailed one (detail 1), each to
  // printer, USB and SD card.
  static constexpr Block kFiscalByBlock[] = {
      {106, "Raport Fiscal To Fiscal Printer:", 0, kToFiscalPrinter},
      {107, "Raport Fiscal To USB:", 0, kToUsbStick},
      {108, "Raport Fiscal To SDCARD:", 0, kToSdCard},
      {109, "Raport Detaliat Fiscal To Fiscal Printer:", 1, kToFiscalPrinter},
      {110, "Raport Detaliat Fiscal To USB:", 1, kToUsbStick},
      {111, "Raport Detaliat Fiscal To SDCARD:", 1, kToSdCard},
  };
  // The first matching id runs its prompt and returns true even when the operator cancels, so
  // RunMenuCommand looks no further.
  for (const Block& block : kFiscalByBlock) {
    if (block.id != id) continue;
    RangeCommand(server, block.title, false, [&](int first, int last) {
      ReportFiscalByBlockEx(server, block.detail, first, last, block.destination);
    });
    return true;
  }
  switch (id) {
    case 112:
    case 113:
      RangeCommand(server, id == 112 ? "Raport Fiscal Payment:" : "Raport Detaliat Fiscal Payment:", false,
                   [&](int first, int last) { ReportFiscalPaymentByBlock(server, id - 112, first, last); });
      return true;
    case 2022:
      RangeCommand(server, "Print Special FM Report:", false,
                   [&](int first, int last) { PrintSpecFMreportByReportNo(server, first, last); });
      return true;
    case 2027:
    case 2028:
    case 2029:
      RangeCommand(server, "Print EJ Report By Receipt No:", true, [&](int first, int last) {
        // 2027, 2028 and 2029 go to the journal printer, USB and SD card.
        PrintEJreportByRecNo(server, Destination(id - 2027, kToJournalPrinter), first, last);
      });
      return true;
    case 2030:
    case 2031:
    case 2032:
      RangeCommand(server, "Print EJ Report By Block No:", false, [&](int first, int last) {
        PrintEJreportZreportNo(server, Destination(id - 2030, kToJournalPrinter), first, last);
      });
      return true;
    default:
      return false;
  }
}

// The commands that take a date range.
bool RunDateCommand(Server& server, int id) {
  using Dates = const std::string&;
  if (id >= 114 && id <= 119) {
    const int detail = id >= 117 ? 1 : 0;
    // 114 to 119 form two trios: (id - 114) % 3 gives the place, so 118 gives 1, USB, with detail
    // 1 because 118 is at least 117.
    const int destination = Destination((id - 114) % 3, kToFiscalPrinter);
    DateCommand(server, false,
                [&](Dates start, Dates end) { ReportFiscalByDateEx(server, detail, start, end, destination); });
    return true;
  }
  switch (id) {
    case 120:
    case 121:
      // id - 120 gives 0 for the plain payment report by date and 1 for the detailed one.
      DateCommand(server, false,
                  [&](Dates start, Dates end) { ReportFiscalPaymentByDate(server, id - 120, start, end); });
      return true;
    case 2023:
      DateCommand(server, true, [&](Dates start, Dates end) { PrintSpecFMreportByDate(server, start, end); });
      return true;
    case 2024:
    case 2025:
    case 2026: {
      // 2024, 2025 and 2026 go to the journal printer, USB and SD card.
      const int destination = Destination(id - 2024, kToJournalPrinter);
      DateCommand(server, true, [&](Dates start, Dates end) { PrintEJreportByDate(server, destination, start, end); });
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

std::int64_t OpenReportNumber(Server& server) {
  const std::string name = ZFolderName(server);
  // The last four characters of the folder name, so a name ending in '0042' gives 42; a name of
  // four characters or fewer is read whole.
  return IntegerValue(name.size() > 4 ? name.substr(name.size() - 4) : name);
}

void RunMenuCommand(Server& server, int id) {
  // An id claimed by either table never reaches the switch below.
  if (RunRangeCommand(server, id) || RunDateCommand(server, id)) return;
  switch (id) {
    case 1020:
      // 1020 and 104 share RaportX.txt, and 103 and 105 share RaportZ.txt; only the line, with or
      // without '|D', tells them apart.
      QueueDailyReport(server, "RaportX.txt", "X");
      break;
    case 103:
      QueueDailyReport(server, "RaportZ.txt", "Z");
      break;
    case 104:
      QueueDailyReport(server, "RaportX.txt", "X|D");
      break;
    case 105:
      QueueDailyReport(server, "RaportZ.txt", "Z|D");
      break;
    case 98:
    case 99:
      // id - 98 passes 0 for 98 and 1 for 99.
      ReportOperator(server, id - 98, 0);
      break;
    case 100:
      ReportArticles(server, 0);
      break;
    case 1010:
      ReportArticles(server, 1);
      break;
    case 2010:
    case 2011:
      DepartmentReport(server, id - 2010);
      break;
    case 2021:
      PrintSpecFMreport(server);
      break;
    case 2033:
    case 2034:
    case 2035:
      PrintEJReportAll(server, Destination(id - 2033, kToJournalPrinter));
      break;
    case 91:
      Diagnostic(server);
      break;
    case 94:
      SetLocalDateTime(server);
      break;
    case 2049: {
      const std::int32_t report =
          IntegerValue(Ask(server, "Print EJ Report By Block No:", BlockNumberPrompt(OpenReportNumber(server))));
      // Unlike 2030 to 2032, this asks for one block number, which is printed as both first and
      // last on the journal printer.
      PrintEJreportZreportNo(server, kToJournalPrinter, report, report);
      break;
    }
    case 2051: {
      const DateRange month = PreviousMonth(server.clock.Now());
      // PreviousMonth of the current clock time supplies both dates for the plain fiscal report,
      // printed on the fiscal printer.
      ReportFiscalByDateEx(server, 0, month.start, month.end, kToFiscalPrinter);
      break;
    }
    case 3001:
    case 3002:
      // 3001 exports to USB and 3002 to SD card; 3003 and 3004 below follow the same order.
      ExportByDate(server, id == 3001 ? kToUsbStick : kToSdCard);
      break;
    case 3003:
    case 3004:
      ExportByBlock(server, id == 3003 ? kToUsbStick : kToSdCard);
      break;
    case kMenuCopyLast:
      CopyLastReceipt(server);
      break;
    case kMenuCopyRange:
      CopyReceipts(server);
      break;
    case 5001:
      CashMovement(server, "Sume Introduse", 1);
      break;
    case 5002:
      CashMovement(server, "Sume Scoase", -1);
      break;
    case 6000:
      ClosePaidReceipt(server);
      break;
    case kMenuExportProgram:
      RunExportProgram(server);
      break;
    default:
      // Any other identifier does nothing.
      break;
  }
}

}  // namespace zorvane
