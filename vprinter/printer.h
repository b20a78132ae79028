// The fiscal rules of the printer over its state: receipts, payments, cash in and
// out, daily and other reports, the fiscal memory and the electronic journal.
// Every operation returns an error code of errors.h (0 = done) and changes the
// state only when it succeeds.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "vprinter/model.h"

namespace vprinter {

class Printer {
 public:
  // now: the printer's clock; paperOut: no paper (printing fails);
  // mediaFolder: where the USB stick ("usb") and the SD card ("sd") are.
  Printer(PrinterState& state, std::int64_t now, bool paperOut, std::filesystem::path mediaFolder);

  // Receipts.
  int OpenFiscal(int operatorNumber, const std::string& password, const std::vector<std::string>& buyer);
  int OpenNonFiscal(int operatorNumber, const std::string& password);
  int CloseNonFiscal();
  // A sale; adjustment is cents, or hundredths of a percent of price × quantity when percent.
  int Sell(const std::string& name, int vat, int department, std::int64_t price, std::int64_t quantity,
           std::int64_t adjustment, bool percent);
  int Void(const std::string& name, int vat, int department, std::int64_t price, std::int64_t quantity);
  // Adds a discount (negative) or surcharge to the subtotal; value is cents, or
  // hundredths of a percent when percent. subtotal receives the new amount due.
  int AdjustSubtotal(bool percent, std::int64_t value, std::int64_t& subtotal);
  int Pay(int type, std::int64_t amount, bool rest);
  int Annul();
  int Close();
  int PayRestAndClose();
  int PrintText(const std::string& text);
  int PrintBarcode(const std::string& data, const std::string& type);
  int OfficialSum(int operatorNumber, const std::string& password, std::int64_t amount, const std::string& text);

  // Reports.
  int DailyReport(bool z);
  int OperatorReport(bool z, int operatorNumber);
  int ArticleReport(bool z);
  int DepartmentReport(bool z);
  int Diagnostic();
  // Fiscal-memory report of the records first..last (by Z number) or of a time range.
  int FiscalMemoryReportByNumber(const std::string& title, std::int64_t first, std::int64_t last, int destination);
  int FiscalMemoryReportByTime(const std::string& title, std::int64_t from, std::int64_t to, int destination);
  // Electronic-journal reports (destination 1 printer, 2 USB stick, 4 SD card).
  enum class JournalRange { DocumentNumber, ZNumber, Time };
  int JournalReport(JournalRange range, std::int64_t first, std::int64_t last, int destination);
  int CopyReceipt(std::int64_t receiptNumber);  // a receipt of the current Z period
  int CopyDocuments(std::int64_t first, std::int64_t last);
  // The first Z made on or after the day of time, the last one made on or before it.
  int FirstZ(std::int64_t time, std::int64_t& number) const;
  int LastZ(std::int64_t time, std::int64_t& number) const;

  int PowerCut();

  bool Blocked() const;
  std::array<int, 6> StatusBytes() const;

 private:
  int CheckPrinting() const;
  int CheckOperator(int operatorNumber, const std::string& password) const;
  int CheckVat(int vat) const;
  int NoOpenDocument() const;
  Document NewDocument(const std::string& kind, int operatorNumber) const;
  void Journal(Document document);
  std::vector<std::string> DailyLines(bool z) const;
  int Output(Document document, int destination, const std::string& fileName);

  PrinterState& s_;
  std::int64_t now_;
  bool paperOut_;
  std::filesystem::path mediaFolder_;
};

// Two texts on one printed line, the second aligned right.
std::string TwoColumns(const std::string& left, const std::string& right);

}  // namespace vprinter
