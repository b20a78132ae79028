// Reports and readouts of the printer's memories: the daily registers (X, Z,
// operator, article and department reports), the fiscal memory (one record per Z
// report, by Z number or by date) and the electronic journal (by receipt, Z number or
// date, to paper, USB stick or SD card). Without a device object nothing is sent and
// the result is 0. Unless a result is named it is 0 and not the printer's answer:
// callers that need to know read ErrorCode.
#pragma once

#include <string>

#include "server/server.h"

namespace zorvane {

// Where a report goes. Fiscal memory: 0 printer, 2 USB stick, 4 SD card; electronic
// journal: 1 printer, 2, 4; journal export: 2, 4.
inline constexpr int kToFiscalPrinter = 0;
inline constexpr int kToJournalPrinter = 1;
inline constexpr int kToUsbStick = 2;
inline constexpr int kToSdCard = 4;

// Kind 0 = X (read), 1 = Z (read and clear).
int ReportOperator(Server& server, int kind, int op);
int ReportArticles(Server& server, int kind);
// Department report: kind 0 X, 1 Z; other kinds send nothing.
int DepartmentReport(Server& server, int kind);
int DailyReportX(Server& server);

// Fiscal memory; detail 0 normal, 1 detailed. Date texts are "yyyy-mm-dd hh:ii:ss".
int ReportFiscalByBlockEx(Server& server, int detail, int firstZ, int lastZ, int destination);
int ReportFiscalPaymentByBlock(Server& server, int detail, int firstZ, int lastZ);
int ReportFiscalByDateEx(Server& server, int detail, const std::string& start, const std::string& end, int destination);
int ReportFiscalPaymentByDate(Server& server, int detail, const std::string& start, const std::string& end);
int PrintSpecFMreport(Server& server);
int PrintSpecFMreportByDate(Server& server, const std::string& start, const std::string& end);
int PrintSpecFMreportByReportNo(Server& server, int first, int last);

// Electronic journal.
int PrintEJreportByDate(Server& server, int destination, const std::string& start, const std::string& end);
int PrintEJreportByRecNo(Server& server, int destination, int first, int last);
int PrintEJreportZreportNo(Server& server, int destination, int firstZ, int lastZ);
int PrintEJReportAll(Server& server, int destination);
// Copy of receipt n of the journal (0 = the last one); nothing unless 0 < n <= GetBonNumber.
int ReportEJ2(Server& server, int n);
// First 0 means 1; last 0 or past the Z counter means the last Z report.
int ExportEJreportZreportNo(Server& server, int destination, int firstZ, int lastZ);
// A command line "<letter>|<from>|<to>|<medium>": from and to are Z numbers, or both
// short dates ddmmyy; medium 0 exports to the USB stick, 1 to the SD card.
int ExportJournal(Server& server, const std::string& line);
// The export from and to two Z numbers, or two short dates ddmmyy (both six characters).
int ExportJournalBetween(Server& server, int destination, const std::string& from, const std::string& to);

// Z numbers the printer finds for a day given as ddmmyy: GetFirstZ asks with the day's
// last second (23:59:59), GetLastZ with its midnight.
int GetFirstZ(Server& server, const std::string& ddmmyy);
int GetLastZ(Server& server, const std::string& ddmmyy);
// The daily report (Z) counter: how many Z reports the printer has made.
int GetDailyReport(Server& server);
// Today's sum of payment type 0 (cash).
double GetDailyOfficialIncomes(Server& server);

// The label of the current Z period, which names archive folders and saved Z texts:
// "Z" + the next Z report's number in four digits, or "proba" on a printer that is
// not fiscalised. A fiscalised printer that answers a counter of 0 is asked again
// every 250 ms for a while (it answers 0 while busy with a report); one that never
// made a Z report gets "Z0001".
std::string ZFolderName(Server& server);

// The daily Z report with its end-of-day tasks: the diagnostic ticket (DIAGNOSTIC 2
// or 3, fiscalised printer), the day closed in the TAVRO database, the cash taken out
// (SUMESERVICI), the report, and its text saved in RAPOARTETXT as <ZFolderName>.txt.
int DailyReportZ(Server& server);

// The folder of saved report texts (RAPOARTETXT, relative to the working folder),
// ending with the separator; made when it is missing.
std::string ReportTextFolder(const Server& server);
// With JURNAL > 0: reads journal document k (0 or past the receipt counter: the last
// one) over the direct serial link and writes its text to path in ANSI, replacing the
// file. A link that gives no answer writes nothing (the link logs why).
int SaveJournalDocument(Server& server, int k, const std::string& path);

}  // namespace zorvane
