/*
 * Starts the printer's reports and reads its Z report counter. Each report function builds a
 * member call text from its arguments and runs it in one of three ways: as a method, as an integer
 * property read only to start the report, or as a raw command. All three ways return 0, so a
 * report's success is not passed back from here. Dates given as text become automation date
 * arguments or day, month and year triples. GetDailyReport's counter bounds the range of
 * ExportEJreportZreportNo and names the folder of the next Z report in ZFolderName.
 */
#include "device/reports.h"

#include <string_view>
#include <vector>

#include "device/automation_date.h"
#include "device/connection.h"
#include "device/receipt_operations.h"
#include "server/text.h"

namespace zorvane {

namespace {

// Values are joined with commas, and an empty value at the start leaves no comma, so {"", "3"}
// gives "3".
std::string Arguments(std::initializer_list<std::string> values) {
  std::string text;
  for (const std::string& value : values) text += (text.empty() ? "" : ",") + value;
  return text;
}

std::string Number(long long value) { return std::to_string(value); }

// Day, month and year go as three arguments, so a date range takes six.
std::string Triple(const std::string& dateText) {
  const DayMonthYear date = DayMonthYearOf(dateText);
  return Arguments({Number(date.day), Number(date.month), Number(date.year)});
}

// The report is the member's side effect; its answer is not used.
int Method(Server& server, const std::string& command) {
  if (server.device.object) CallMethod(server.device.object, command);
  return 0;
}

// Reports the library offers as integer properties: read only to invoke the member.
int IntegerRead(Server& server, const std::string& command) {
  if (server.device.object) ReadInteger(server.device.object, command);
  return 0;
}

int RawCommand(Server& server, const std::string& raw) {
  SendCommandDirect(server, raw);
  return 0;
}

int ZNumber(Server& server, const std::string& member, const std::string& dateText) {
  if (!server.device.object) return 0;
  // The member's integer answer for the automation date is returned as the Z number, cut to int.
  return static_cast<int>(ReadInteger(server.device.object, member + "(" + AutomationDateText(dateText) + ")"));
}

}  // namespace

int ReportOperator(Server& server, int kind, int op) {
  return Method(server, "ReportOperator(" + Arguments({Number(kind), Number(op)}) + ")");
}

int ReportArticles(Server& server, int kind) { return Method(server, "ReportArticles(" + Number(kind) + ")"); }

int DepartmentReport(Server& server, int kind) {
  // Only kinds 0 and 1 send anything.
  if (kind == 0) return RawCommand(server, "vX");
  if (kind == 1) return RawCommand(server, "vZ");
  return 0;
}

int DailyReportX(Server& server) { return RawCommand(server, "|X"); }

int ReportFiscalByBlockEx(Server& server, int detail, int firstZ, int lastZ, int destination) {
  return Method(server, "ReportFiscalByBlockEx(" +
                            Arguments({Number(detail), Number(firstZ), Number(lastZ), Number(destination)}) + ")");
}

int ReportFiscalPaymentByBlock(Server& server, int detail, int firstZ, int lastZ) {
  return Method(server,
                "ReportFiscalPaymentByBlock(" + Arguments({Number(detail), Number(firstZ), Number(lastZ)}) + ")");
}

int ReportFiscalByDateEx(Server& server, int detail, const std::string& start, const std::string& end,
                         int destination) {
  // The by-date fiscal reports start through an integer read, unlike the by-block ones, which are
  // methods.
  return IntegerRead(
      server, "ReportFiscalByDateEx(" +
                  Arguments({Number(detail), AutomationDateText(start), AutomationDateText(end), Number(destination)}) +
                  ")");
}

int ReportFiscalPaymentByDate(Server& server, int detail, const std::string& start, const std::string& end) {
  return IntegerRead(server, "ReportFiscalPaymentByDate(" +
                                 Arguments({Number(detail), AutomationDateText(start), AutomationDateText(end)}) + ")");
}

int PrintSpecFMreport(Server& server) { return IntegerRead(server, "PrintSpecFMreport"); }

int PrintSpecFMreportByDate(Server& server, const std::string& start, const std::string& end) {
  return IntegerRead(server, "PrintSpecFMreportByDate(" + Arguments({Triple(start), Triple(end)}) + ")");
}

int PrintSpecFMreportByReportNo(Server& server, int first, int last) {
  return IntegerRead(server, "PrintSpecFMreportByReportNo(" + Arguments({Number(first), Number(last)}) + ")");
}

int PrintEJreportByDate(Server& server, int destination, const std::string& start, const std::string& end) {
  return IntegerRead(server,
                     "PrintEJreportByDate(" + Arguments({Number(destination), Triple(start), Triple(end)}) + ")");
}

int PrintEJreportByRecNo(Server& server, int destination, int first, int last) {
  return IntegerRead(server,
                     "PrintEJreportByRecNo(" + Arguments({Number(destination), Number(first), Number(last)}) + ")");
}

int PrintEJreportZreportNo(Server& server, int destination, int firstZ, int lastZ) {
  return IntegerRead(server,
                     "PrintEJreportZreportNo(" + Arguments({Number(destination), Number(firstZ), Number(lastZ)}) + ")");
}

int PrintEJReportAll(Server& server, int destination) {
  return IntegerRead(server, "PrintEJReportAll(" + Number(destination) + ")");
}

int ReportEJ2(Server& server, int n) {
  if (!server.device.object) return 0;
  const long long last = GetBonNumber(server);
  // n 0 asks for the last receipt: with 120 receipts, n 0 reports 120, while n 130 or a negative n
  // reports nothing.
  const long long number = n == 0 ? last : n;
  if (number > 0 && number <= last) Method(server, "ReportEJ2(" + Number(number) + ")");
  return 0;
}

int ExportEJreportZreportNo(Server& server, int destination, int firstZ, int lastZ) {
  if (!server.device.object) return 0;
  // With a counter of 57, firstZ 0 and lastZ 0 export Z reports 1 to 57, and lastZ 80 is also cut
  // to 57.
  if (firstZ == 0) firstZ = 1;
  const int counter = GetDailyReport(server);
  if (lastZ == 0 || lastZ > counter) lastZ = counter;
  return Method(server,
                "ExportEJreportZreportNo(" + Arguments({Number(destination), Number(firstZ), Number(lastZ)}) + ")");
}

int ExportJournal(Server& server, const std::string& line) {
  if (!server.device.object) return 0;
  const std::vector<std::string> fields = Split(line, '|');
  // Fields the line lacks read as empty text.
  const auto field = [&](std::size_t index) { return index < fields.size() ? fields[index] : std::string(); };
  // Field 3 chooses the medium (0 the USB stick, 1 the SD card, anything else sends nothing),
  // while fields 1 and 2 give the range, trimmed and upper-cased.
  const int medium = IntegerValue(field(3));
  if (medium != 0 && medium != 1) return 0;
  return ExportJournalBetween(server, medium == 0 ? kToUsbStick : kToSdCard, Upper(Trim(field(1))),
                              Upper(Trim(field(2))));
}

int ExportJournalBetween(Server& server, int destination, const std::string& from, const std::string& to) {
  if (!server.device.object) return 0;
  int first = 0, last = 0;
  // Two six-character texts are read as ddmmyy days and turned into Z numbers. Otherwise both are
  // Z numbers, so "12" and "20" export Z 12 to 20.
  if (from.size() == 6 && to.size() == 6) {
    first = GetFirstZ(server, from);
    last = GetLastZ(server, to);
  } else {
    first = IntegerValue(from);
    last = IntegerValue(to);
  }
  return ExportEJreportZreportNo(server, destination, first, last);
}

int GetFirstZ(Server& server, const std::string& ddmmyy) {
  // GetFirstZ is given the end of the day and GetLastZ its start.
  return ZNumber(server, "GetFirstZ", ShortDateText(ddmmyy, "23:59:59"));
}

int GetLastZ(Server& server, const std::string& ddmmyy) {
  return ZNumber(server, "GetLastZ", ShortDateText(ddmmyy, "00:00:00"));
}

int GetDailyReport(Server& server) {
  if (!server.device.object) return 0;
  AutomationObject report = ReadObject(server.device.object, "GetDailyReport");
  if (!report) return 0;
  const int counter = static_cast<int>(ReadInteger(report, "counter"));
  ReleaseObject(report);
  return counter;
}

double GetDailyOfficialIncomes(Server& server) {
  if (!server.device.object) return 0;
  SetupDevice(server, 3, 1000);
  AutomationObject incomes = ReadObject(server.device.object, "GetDailyOfficialIncomes");
  if (!incomes) return 0;
  // Only the sum of payment type 0 is returned.
  const double cash = ReadReal(incomes, "paytype0sum");
  ReleaseObject(incomes);
  return cash;
}

std::string ZFolderName(Server& server) {
  // A printer that is not fiscalized gets the folder "proba" without any read.
  if (!server.device.fiscalized) return "proba";
  // Busy with a report the printer answers 0 for a moment; a printer that never made a
  // Z report answers 0 for good, so the asking ends after 2 seconds, and once that is
  // known it is not waited for again until a Z report is made.
  constexpr int kAsks = 8;
  int counter = GetDailyReport(server);
  // When every ask answers 0 this makes 8 reads, and noZReportYet then skips the waiting, so later
  // calls read once.
  for (int ask = 1; counter <= 0 && ask < kAsks && !server.device.noZReportYet; ++ask) {
    server.clock.SleepMs(250);
    counter = GetDailyReport(server);
  }
  // A positive counter clears the mark again, so waiting resumes after the first Z report.
  server.device.noZReportYet = counter <= 0;
  // The folder is named after the next Z report: counter 41 gives "Z0042", and a counter of 0 or
  // below gives "Z0001".
  return std::string("Z").append(ZeroPadded((counter > 0 ? counter : 0) + 1, 4));
}

}  // namespace zorvane
