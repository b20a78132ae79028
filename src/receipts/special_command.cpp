// RunSpecialCommand: the one command of a special file (reports, cash in and out,
// receipt copies, drawer, clock and programming) on the printer.
#include <string_view>
#include <vector>

#include "device/automation_date.h"
#include "device/connection.h"
#include "device/programming.h"
#include "device/receipt_operations.h"
#include "device/reports.h"
#include "device/status.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "receipts/command_files.h"
#include "receipts/copy_entries.h"
#include "receipts/note_file.h"
#include "server/text.h"

namespace zorvane {

namespace {

// The fields of the line split at "|", as written: operator and payment-type names
// keep their apostrophes, unlike receipt lines.
class CommandFields {
 public:
  explicit CommandFields(std::string_view line) {
    for (;;) {
      const std::size_t end = line.find('|');
      fields_.emplace_back(line.substr(0, end));
      if (end == std::string_view::npos) return;
      line.remove_prefix(end + 1);
    }
  }
  // Field n (from 1), empty when the line has fewer.
  std::string Text(std::size_t n) const { return n >= 1 && n <= fields_.size() ? fields_[n - 1] : std::string(); }
  std::string Trimmed(std::size_t n) const { return Trim(Text(n)); }
  int Integer(std::size_t n) const { return IntegerValue(Text(n)); }
  // Amounts are plain decimals with a point; a comma ends the number.
  double Amount(std::size_t n) const { return RealValue(Text(n)); }

 private:
  std::vector<std::string> fields_;
};

// The range of the F, J and Y reports: two four-character Z numbers, or else two days
// ddmmyy taken from the first one's midnight to the last second of the second one.
struct ReportRange {
  bool byZ = false;
  int firstZ = 0;
  int lastZ = 0;
  std::string first;  // date texts "20yy-mm-dd hh:ii:ss"
  std::string last;

  // What the log shows: the Z numbers as given, or the two moments.
  std::string LogText(const CommandFields& fields) const {
    return byZ ? fields.Trimmed(2) + " - " + fields.Trimmed(3) : first + " - " + last;
  }
};

ReportRange RangeOf(const CommandFields& fields) {
  const std::string from = fields.Trimmed(2);
  const std::string to = fields.Trimmed(3);
  ReportRange range;
  range.byZ = from.size() == 4 && to.size() == 4;
  if (range.byZ) {
    range.firstZ = IntegerValue(from);
    range.lastZ = IntegerValue(to);
  } else {
    range.first = ShortDateText(from, "00:00:00");
    range.last = ShortDateText(to, "23:59:59");
  }
  return range;
}

// Cash in (sign 1) or cash out (sign -1); the printer's answer is the file's result,
// or the refusal of an amount no printer takes (then nothing was sent).
int CashInOut(Server& server, const std::string& path, const CommandFields& fields, int sign) {
  const int refused = OfficialSumsEx(server, 1, 0, sign * fields.Amount(2), fields.Text(3));
  const int result = refused != 0 ? refused : ErrorCode(server);
  const std::string label = sign > 0 ? " - SumeIntroduse:" : " - SumeScoase:-";
  server.log.WriteLog("Bon: " + path + label + fields.Trimmed(2) + " " + fields.Text(3));
  return result;
}

// N: a copy of receipt n of the current Z period ("U": the last one).
void CopyReceipt(Server& server, const CommandFields& fields) {
  const long long last = GetBonNumber(server);
  const std::string wanted = Upper(fields.Trimmed(2));
  const long long number = wanted == "U" ? last : IntegerValue(wanted);
  if (number <= 0 || number > last) return;
  PrintReceiptCopy(server, number);
}

// I and E address a journal document; 0 or one past the counter means the last one.
int JournalDocumentNumber(Server& server, const CommandFields& fields) {
  const int counter = ReceiptCounter(server);
  const int number = fields.Integer(2);
  return number <= 0 || number > counter ? counter : number;
}

// I: the printer prints the journal copy of one document.
void PrintJournalCopy(Server& server, const CommandFields& fields) {
  if (!server.device.fiscalized) return;
  const std::string number = ZeroPadded(JournalDocumentNumber(server, fields), 7);
  SendCommandDirect(server, "|J1;N;" + number + ";" + number);
}

bool HasExtension(const std::string& file) {
  const std::size_t name = file.find_last_of("\\/");
  return file.find('.', name == std::string::npos ? 0 : name + 1) != std::string::npos;
}

// E: the text of one journal document into a file; without a file name with an
// extension, into "Receipt<n>.txt" beside the saved Z texts.
void SaveJournalText(Server& server, const CommandFields& fields) {
  if (!server.device.fiscalized || server.settings.JURNAL <= 0) return;
  const int number = JournalDocumentNumber(server, fields);
  std::string file = fields.Trimmed(3);
  if (file.empty() || !HasExtension(file)) {
    file = ReportTextFolder(server) + "Receipt" + ZeroPadded(number, 5) + ".txt";
  }
  SaveJournalDocument(server, number, file);
}

void FiscalMemoryReport(Server& server, const CommandFields& fields) {
  const ReportRange range = RangeOf(fields);
  const int detail = fields.Integer(4);
  const int destination = fields.Integer(5);
  if (range.byZ) {
    ReportFiscalByBlockEx(server, detail, range.firstZ, range.lastZ, destination);
    server.log.WriteLog("FiscalReportByZ: " + range.LogText(fields));
  } else {
    ReportFiscalByDateEx(server, detail, range.first, range.last, destination);
    server.log.WriteLog("FiscalReportByDate: " + range.LogText(fields));
  }
}

void JournalReport(Server& server, const CommandFields& fields) {
  const ReportRange range = RangeOf(fields);
  const int destination = fields.Integer(4) == 0 ? kToJournalPrinter : fields.Integer(4);
  if (range.byZ) {
    PrintEJreportZreportNo(server, destination, range.firstZ, range.lastZ);
    server.log.WriteLog("EJReportByZ: " + range.LogText(fields));
  } else {
    PrintEJreportByDate(server, destination, range.first, range.last);
    server.log.WriteLog("EJReportByDate: " + range.LogText(fields));
  }
}

void PaymentReport(Server& server, const CommandFields& fields) {
  const ReportRange range = RangeOf(fields);
  const int detail = fields.Integer(4);
  if (range.byZ) {
    ReportFiscalPaymentByBlock(server, detail, range.firstZ, range.lastZ);
    server.log.WriteLog("PaymentReportByZ: " + range.LogText(fields));
  } else {
    ReportFiscalPaymentByDate(server, detail, range.first, range.last);
    server.log.WriteLog("PaymentReportByDate: " + range.LogText(fields));
  }
}

void RenameOperator(Server& server, const std::string& path, const CommandFields& fields) {
  const std::string name = fields.Text(2);
  if (ReplaceAll(name, " ", "").empty()) return;
  ChangeOperatorName(server, name);
  server.log.WriteLog("Bon: " + path + " - Schimbare Nume Operator - " + name);
}

// The command letter: the first character of field 1, upper-cased.
// The command is the whole first field, one letter or sign: "DISPLAY" or "Xyz" is no
// command at all.
char CommandLetter(const std::string& line) {
  if (line.empty() || line[0] == '|' || (line.size() > 1 && line[1] != '|')) return 0;
  return Upper(line.substr(0, 1))[0];
}

}  // namespace

void PrintReceiptCopy(Server& server, std::int64_t number) {
  ReportEJ2(server, static_cast<int>(number));
  server.log.WriteLog("Bon : Copie Z:" + ZFolderName(server) + " Nr.:" + ZeroPadded(number, 4));
}

bool MovesCash(const std::string& line) {
  const char letter = CommandLetter(line);
  return letter == '+' || letter == '-';
}

int RunSpecialCommand(Server& server, const std::string& path, const std::string& line) {
  const CommandFields fields(line);
  switch (CommandLetter(line)) {
    case 'X':
      DailyReportX(server);
      server.log.WriteLog("Bon: " + path + " - RaportX");
      break;
    case 'Z':
      DailyReportZ(server);
      server.log.WriteLog("Bon: " + path + " - RaportZ");
      RelabelCopyEntries(server, kCopyEntryAtStart);
      break;
    case 'D':
      Diagnostic(server);
      break;
    case '+':
      return CashInOut(server, path, fields, 1);
    case '-':
      return CashInOut(server, path, fields, -1);
    case 'N':
      CopyReceipt(server, fields);
      break;
    case 'I':
      PrintJournalCopy(server, fields);
      break;
    case 'E':
      SaveJournalText(server, fields);
      break;
    case 'L':
      ExportJournal(server, line);
      break;
    case 'F':
      FiscalMemoryReport(server, fields);
      break;
    case 'J':
      JournalReport(server, fields);
      break;
    case 'Y':
      PaymentReport(server, fields);
      break;
    case 'O':
      RenameOperator(server, path, fields);
      break;
    case 'H':
      OpenTillEx(server, fields.Integer(2) == 2 ? 2 : 1);
      break;
    case 'A':
      SetDateTime(server, AutomationDate(fields.Trimmed(2)));
      break;
    case '\\':
      SetPayTypeEU(server, fields.Integer(2), fields.Text(3), fields.Amount(4));
      break;
    case '/':
      GetPayTypes(server, 0);
      break;
    case '%':
      ProgramVatRates(
          server, line.size() > 2 ? line.substr(2) : std::string(),
          [&server](const std::string& file, const std::string& folder) { PrintNoteFile(server, file, folder); });
      break;
    default:  // M and anything else: nothing
      break;
  }
  return 0;
}

}  // namespace zorvane
