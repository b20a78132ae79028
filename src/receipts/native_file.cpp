#include "receipts/native_file.h"

#include <cstdint>

#include "device/connection.h"
#include "device/number_format.h"
#include "device/receipt_operations.h"
#include "device/refusals.h"
#include "device/reports.h"
#include "device/status.h"
#include "platform/files.h"
#include "receipts/answers.h"
#include "receipts/archive.h"
#include "receipts/command_files.h"
#include "receipts/copy_entries.h"
#include "receipts/native_check.h"
#include "receipts/native_line.h"
#include "receipts/native_text.h"
#include "receipts/print_journal.h"
#include "server/message_boxes.h"
#include "server/text.h"

namespace zorvane {
namespace {

constexpr const char* kDeviceErrorMessage =
    "Eroare Aparat Fiscal\r\n"
    "Eroare Comunicatie/Lipsa Hartie/Cadere Tensiune\r\n"
    "Bon Anulat\r\n"
    "\r\n"
    "Reluare bon dupa punerea in functiune\r\n"
    "sau\r\n"
    "Raport in Lucru , Rog Asteptati";

constexpr const char* kAdjustmentErrorMessage =
    "Bon Anulat\r\n"
    "Eroare Sintaxa - Discount\r\n"
    "Suma/Procent Prea Mare";

constexpr const char* kCloseLabel = "inchiderea bonului";
constexpr int kPaymentAlreadyMade = 114;  // the printer's answer to a payment of a paid receipt
// Receipts opened and annulled for one file before it gives up to the error folder.
constexpr int kMaxAnnulledTries = 3;

// What the processing of one file keeps between its steps.
struct NativeRun {
  Server& server;
  std::string path;
  std::string number;  // the receipt number to come
  std::string lastZ;   // the Z reports made so far
  int lineNo = 0;

  // "<number> : <last Z> : <code> : <line or label>" in the trace file.
  void Trace(int code, const std::string& tail) const {
    TraceLine(server, lineNo, number + " : " + lastZ + " : " + ZeroPadded(code, 4) + " : " + tail);
  }
  void Log(const std::string& what) const { server.log.WriteLog("Bon: " + path + " - " + what); }
  // "eroare <code> (<its text>)<where>": what the printer or the server refused, and where.
  void LogRefusal(int code, const std::string& where) const {
    Log("eroare " + std::to_string(code) + " (" + RefusalText(server, code) + ")" + where);
  }
  void Show(const std::string& title, const std::string& text) const {
    ShowTimedMessage(server, title, text, server.settings.MSGTIMEOUT, 0);
  }
  // Annuls the open receipt; true when one stays open because its payment had begun.
  bool AnnulLeavesOpenReceipt() const {
    Trace(Terminatebon(server, 0), "TerminateBon");
    return ReceiptState(server) != 0;
  }
};

// A rejected file, before any printing.
void RejectToError(Server& server, const std::string& path) {
  MoveToError(server, path);
  server.log.WriteLog("Bon: " + path + " - error");
}

// Unusable: an error bit among status characters 2 to 8 and 16, an error shown by
// the status check and not yet cleared, or no status at all.
bool DeviceUnusable(Server& server) {
  const std::string flags = StatusFlags(StatusBytes(server));
  const std::string watched = flags.substr(1, 7) + flags.substr(15, 1);
  return watched.find('1') != std::string::npos || server.device.lastShownErrorCode != 0 ||
         flags == std::string(48, '0');
}

// Sends close-receipt commands 250 ms apart until the printer holds no open receipt
// (at least once). A printer that keeps reporting one is left to the status duty.
void CloseUntilNoReceipt(Server& server) {
  for (int attempt = 1;; ++attempt) {
    server.clock.SleepMs(250);
    Terminatebon(server, 1);
    if (ReceiptState(server) == 0) return;
    if (attempt == 40) {
      server.log.WriteLog("Imprimanta raporteaza in continuare un bon deschis dupa 40 de inchideri");
      return;
    }
  }
}

// One receipt line run by its command; the printer's result code (0 = success).
// Lines without effect give 0.
int RunReceiptLine(Server& server, const NativeLine& line) {
  const std::string command = line.Command();
  if (command == "V") {
    const int department = line.Integer(8);
    if (department == 0) {
      return SellFreeEx(server, line.Text(2), line.Integer(3), line.Amount(4), line.Amount(5), line.Amount(6),
                        line.Integer(7));
    }
    return SellDepartmentEx2(server, line.Text(2), line.Integer(3), line.Amount(4), line.Amount(5), line.Amount(6),
                             line.Integer(7), department);
  }
  if (command == "S") {
    // A void that would leave nothing to pay is not sent: refused, never skipped in silence.
    if (!IsPositiveAmount(server.device.runningTotal - RoundCents(line.Amount(4) * line.Amount(5))))
      return kVoidNotApplicable;
    const int department = line.Integer(6);
    if (department == 0) return Storno(server, line.Text(2), line.Integer(3), line.Amount(4), line.Amount(5));
    if (department >= 1 && department <= 39) {
      return StornoDepartmentEx3(server, line.Text(2), department, line.Amount(4), line.Amount(5), line.Integer(3));
    }
    return kVoidNotApplicable;  // no such department (the check refuses such files)
  }
  if (command == "T") return PrintText(server, line.Text(2), 0);
  if (command == "U") {
    if (CalcIntermediateSum2Adjust(server, line.Integer(2), line.Amount(3), line.Integer(4)) >= 0) return 0;
    const int code = ErrorCode(server);
    return code != 0 ? code : kAdjustmentBelowZero;
  }
  if (command == "P") return PaymentEx(server, line.Amount(3), line.Integer(2));
  if (command == "B") {
    return PrintBarcode(server, line.Text(2), line.Integer(3), line.Integer(4) != 0);
  }
  return 0;
}

bool TracedAlways(const std::string& command) {
  return command == "V" || command == "T" || command == "B" || command == "P";
}

// A failing void or subtotal adjustment is wrong data, and so is every refusal of the
// data itself: printing it again would fail again.
bool IsDataError(const std::string& command, int code) {
  return command == "S" || command == "U" || IsDataRefusal(code);
}

enum class Outcome { Printed, DataError, DeviceError };

// The receipt's lines after the opening one, until the end or the first failure.
Outcome PrintReceiptBody(NativeRun& run, const NativeText& text, std::size_t first, std::string& failedLine) {
  Server& server = run.server;
  for (std::size_t i = first; i < text.lines.size(); ++i) {
    ++run.lineNo;
    const std::string& raw = text.lines[i];
    if (IsCommentOrEmpty(raw)) continue;
    const std::string shown = ReplaceAll(raw, "'", " ");
    const NativeLine line = SplitNativeLine(raw);
    const std::string command = line.Command();
    int code = RunReceiptLine(server, line);
    const bool alreadyPaid = command == "P" && code == kPaymentAlreadyMade;  // counts as paid
    if (alreadyPaid) code = 0;
    if ((TracedAlways(command) && !alreadyPaid) || code != 0) run.Trace(code, shown);
    if (code == 0) continue;
    failedLine = raw;
    server.lastErrorCode = code;
    run.LogRefusal(code, " la linia " + std::to_string(run.lineNo) + ": " + shown);
    return IsDataError(command, code) ? Outcome::DataError : Outcome::DeviceError;
  }
  return Outcome::Printed;
}

// The file goes to the error folder with the error answers (written before the box,
// which may wait for the operator); the receipt, if one was opened, is annulled already.
void RejectAfterRefusal(NativeRun& run, const std::string& box, const std::string& answerText) {
  Server& server = run.server;
  ClearPrintRecord(server);
  server.annulledTries.erase(run.path);
  RejectNativeFile(server, run.path, "error", answerText);
  run.Log("error");
  run.Show("Eroare", box);
}

void AnswerDataError(NativeRun& run, const std::string& failedLine) {
  Server& server = run.server;
  const int code = server.lastErrorCode;
  const NativeLine line = SplitNativeLine(failedLine);
  const std::string command = line.Command();
  if (command == "S" || command == "U") {
    const bool departmentVoid = command == "S" && line.Integer(6) != 0;
    return RejectAfterRefusal(run, std::string(kAdjustmentErrorMessage) + (departmentVoid ? " - Departament" : ""),
                              "Eroare Sintaxa - Discount: Suma/Procent Prea Mare (" + failedLine + ")");
  }
  const std::string text = RefusalText(server, code);
  const std::string where = failedLine.empty() ? std::string() : "\r\n" + failedLine;
  RejectAfterRefusal(run, "Bon Anulat\r\n" + text + where,
                     text + " (eroare " + std::to_string(code) + (failedLine.empty() ? "" : ", " + failedLine) + ")");
}

// The receipt is annulled and the file stays for a complete reprint; a file whose
// receipts keep being opened and annulled gives up after a few tries.
void ReportDeviceError(NativeRun& run) {
  Server& server = run.server;
  const bool stillOpen = run.AnnulLeavesOpenReceipt();
  run.Show("Eroare:", kDeviceErrorMessage);
  if (stillOpen) return;
  // An annulled receipt was not printed: nothing for the next start to settle.
  ClearPrintRecord(server);
  const int tries = ++server.annulledTries[run.path];
  if (tries < kMaxAnnulledTries) return;
  const std::string text = RefusalText(server, server.lastErrorCode);
  run.Log("abandonat dupa " + std::to_string(tries) + " bonuri anulate, ultima eroare " +
          std::to_string(server.lastErrorCode) + " (" + text + ")");
  RejectAfterRefusal(run, "Bon Anulat\r\n" + text,
                     "Bon abandonat dupa " + std::to_string(tries) + " incercari: " + text);
}

// The file whose receipt the printer holds open: the one the print journal names while
// it is still waiting in the input folder (another file may come first in the scan after
// a restart), else the file in hand.
std::string OwnerOfOpenReceipt(Server& server, const std::string& path) {
  PrintRecord record;
  if (!ReadPrintRecord(server, record) || record.file == path) return path;
  if (!platform::FileExists(platform::PathOf(record.file))) return path;
  server.log.WriteLog("Bon: " + path + " - bonul deschis pe imprimanta este al fisierului " + record.file +
                      ", care se termina intai");
  return record.file;
}

}  // namespace

bool PrinterAnswers(Server& server) {
  if (!GetFactoryNumber(server).empty()) return true;
  ShowTimedMessage(server, "Eroare",
                   "Aparatul Fiscal nu este in modul de lucru!\r\n"
                   "sau\r\n"
                   "Raport in Lucru , Rog Asteptati",
                   server.settings.MSGTIMEOUT, 0);
  return false;
}

void CheckDailyZ(Server& server) {
  if (Blocked24HoursReport(server) == 0) return;
  DailyReportZ(server);
  // ZFolderName itself waits until the printer counts the new report.
  const std::string zFolder = ZFolderName(server);
  WriteZReportAnswer(server, zFolder, ReceiptCounter(server), GetBonNumber(server));
}

void ProcessNativeFile(Server& server, const std::string& path, int printType) {
  server.clock.SleepMs(25);
  server.clock.SleepMs(25);
  server.device.runningTotal = 0;
  NativeRun run{server, path, "", "", 0};

  const std::int64_t size = platform::FileSize(platform::PathOf(path));
  if (size < 0) {
    run.Log("fisierul nu mai exista");
    return;
  }
  if (size == 0) return RejectToError(server, path);
  NativeText text;
  if (!ReadNativeText(path, text)) {
    run.Log("fisierul nu poate fi citit, se reia la urmatoarea scanare");
    return;
  }
  const std::string firstLine = text.lines.empty() ? std::string() : text.lines[0];
  if (Upper(firstLine) == "P|0|0") return RejectToError(server, path);
  if (Upper(Trim(SplitNativeLine(firstLine).Text(1))) == "G") {
    AnswerInformationRequest(server, path, firstLine);
    platform::ForceDelete(platform::PathOf(path));
    return;
  }

  run.number = ZeroPadded(GetBonNumber(server) + 1, 4);
  run.lastZ = ZeroPadded(GetDailyReport(server), 4);
  CheckDailyZ(server);
  if (!PrinterAnswers(server)) return;
  // The recorded receipt may have been closed meanwhile (a recovered receipt closed by
  // the status duty): its file is archived and answered, never printed again, and its
  // record is settled before another file's receipt replaces it.
  PrintRecord record;
  if (ReadPrintRecord(server, record) && SettleClosedReceipt(server, record, {}) && record.file == path) return;

  const CheckedFile checked = CheckAndMapFile(server, path);
  if (checked.waiting) return;
  const ReceiptKind kind = checked.kind;
  if (kind == Bad) {
    const std::string fault = checked.fault.empty() ? "Rog verificati sintaxa" : checked.fault;
    RejectNativeFile(server, path, "bad", "Format fisier gresit - " + fault);
    // A receipt still open here was left by an earlier run of another file: annulled
    // while it can be, finished from the file the print journal names once its payment
    // has begun. Closed by the loop below it would be paid in cash with only the lines
    // it got before the kill, and printed again in full from its own file.
    if (run.AnnulLeavesOpenReceipt()) {
      const std::string owner = OwnerOfOpenReceipt(server, path);
      if (owner != path) {
        if (CalcIntermediateSum2Read(server, 0, 0, 0) < 0) Terminatebon(server, 1);
        return RecoverOpenReceipt(server, owner, printType);
      }
    }
    return CloseUntilNoReceipt(server);
  }
  // From here on the file is read as mapped.
  if (!ReadNativeText(path, text) || text.lines.empty()) {
    run.Log("fisierul nu mai poate fi citit, se reia la urmatoarea scanare");
    return;
  }
  const std::string& mappedFirstLine = text.lines[0];

  // A receipt left open by an earlier run: annulled when it can be, finished from the
  // file when its payment had begun.
  if (run.AnnulLeavesOpenReceipt()) {
    if (CalcIntermediateSum2Read(server, 0, 0, 0) < 0) Terminatebon(server, 1);
    return RecoverOpenReceipt(server, OwnerOfOpenReceipt(server, path), printType);
  }
  if (!server.settings.VERIFICARI && DeviceUnusable(server)) {
    if (run.AnnulLeavesOpenReceipt()) return RecoverOpenReceipt(server, OwnerOfOpenReceipt(server, path), printType);
    return run.Show("Eroare:", kDeviceErrorMessage);
  }

  if (kind == Special) {
    // A cash movement is noted like a receipt: a server killed after the printer made
    // its document and before the file was archived must not make it again.
    const bool cash = MovesCash(mappedFirstLine);
    if (cash) {
      PrintRecord record = NewPrintRecord(server, path, false);
      record.cashCommand = true;
      WritePrintRecord(server, record);
    }
    const int result = RunSpecialCommand(server, path, mappedFirstLine);
    server.lastErrorCode = result;
    // Refused, the printer made nothing: a restart may run the file again.
    if (cash && result != 0) ClearPrintRecord(server);
    const ArchivedFile done = MoveToDone(server, path);
    if (cash && result == 0) NoteArchived(server, done);
    // A cash in or out the printer refused is archived like any command, but never answered OK.
    const std::string refusal = result == 0 ? std::string() : RefusalText(server, result);
    if (result != 0) run.LogRefusal(result, "");
    WriteReceiptAnswer(server, result != 0, path, done.zFolder, ReceiptCounter(server), GetBonNumber(server), refusal);
    if (cash && result == 0) ClearPrintRecord(server);
    return;
  }

  const PrintRecord opening = NewPrintRecord(server, path, false);
  WritePrintRecord(server, opening);
  std::size_t body = 0;
  int opened = 0;
  if (kind == Buyer) {
    run.lineNo = 1;
    body = 1;
    const NativeLine buyer = SplitNativeLine(mappedFirstLine);
    if (buyer.Command() == "C") {
      opened = OpenSpecialFiscDocument(server, 1, buyer.Text(2), buyer.Text(3), buyer.Text(4), buyer.Text(5),
                                       buyer.Text(6), buyer.Text(7), buyer.Text(8), printType + 1);
      run.Trace(opened, "OpenBonCUI");
    }
  } else {
    opened = OpenReceiptDirect(server, 1, printType);
    TraceLine(server, run.lineNo, run.number + " : " + run.lastZ + " : OpenBon");
  }
  std::string failedLine;
  Outcome outcome = Outcome::Printed;
  if (opened != 0) {
    // Nothing was opened: a printer in another state waits, refused data is an error.
    server.lastErrorCode = opened;
    failedLine = mappedFirstLine;
    run.LogRefusal(opened, " la deschiderea bonului");
    if (!IsDataRefusal(opened)) {
      ClearPrintRecord(server);
      return run.Show("Eroare:", kDeviceErrorMessage);
    }
    outcome = Outcome::DataError;
  } else {
    outcome = PrintReceiptBody(run, text, body, failedLine);
  }
  // Every sale skipped (a price of 0): nothing for the printer to close.
  if (outcome == Outcome::Printed && PurchaseCount(server) == 0) {
    server.lastErrorCode = kNothingSold;
    run.LogRefusal(kNothingSold, "");
    outcome = Outcome::DataError;
  }
  switch (outcome) {
    case Outcome::Printed:
      break;
    case Outcome::DataError:
      if (run.AnnulLeavesOpenReceipt()) return RecoverOpenReceipt(server, path, printType);
      return AnswerDataError(run, failedLine);
    case Outcome::DeviceError:
      return ReportDeviceError(run);
  }

  const int closed = FinishReceipt(server);
  run.Trace(closed, "CloseBon");
  if (closed != 0 && !ReceiptClosedSince(server, opening)) {
    server.lastErrorCode = closed;
    run.LogRefusal(closed, " la inchiderea bonului");
    // Refused data, or a printer that answers and holds no receipt: the close would
    // be refused again. Otherwise the file stays (or its paid receipt is recovered).
    if (IsDataRefusal(closed) ||
        (!GetFactoryNumber(server).empty() && ReceiptState(server) == 0 && PurchaseCount(server) == 0)) {
      if (run.AnnulLeavesOpenReceipt()) return RecoverOpenReceipt(server, path, printType);
      return AnswerDataError(run, kCloseLabel);
    }
    return ReportDeviceError(run);
  }
  server.annulledTries.erase(path);
  const ArchivedFile done = MoveToDone(server, path);
  NoteArchived(server, done);
  run.Log("Ok");
  RelabelCopyEntries(server, kCopyEntryAfterReceipt);
  AnswerNativeFile(server, true, path, done, "");
  ClearPrintRecord(server);
  CloseUntilNoReceipt(server);
}

}  // namespace zorvane
