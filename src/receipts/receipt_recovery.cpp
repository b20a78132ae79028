#include "device/connection.h"
#include "device/number_format.h"
#include "device/receipt_operations.h"
#include "receipts/answers.h"
#include "receipts/archive.h"
#include "receipts/copy_entries.h"
#include "receipts/native_file.h"
#include "receipts/native_line.h"
#include "receipts/native_text.h"
#include "receipts/print_journal.h"
#include "server/message_boxes.h"

namespace zorvane {
namespace {

// Payment started and paid; a power cut adds its own flag (4) to the state.
bool Paid(int state) { return (state & 3) == 3; }
// How often the replay asks a printer whose subtotal reads 0.00 before it gives up
// (each ask shows the "Sume" box for 3 s).
constexpr int kZeroSubtotalAsks = 20;
constexpr int kCloseAttempts = 40;

double Subtotal(Server& server) { return CalcIntermediateSum2Read(server, 0, 0, 0); }

// What the file says is still to pay after one more line. Payments are sent again only
// when the printer's subtotal at the interruption shows they were not made.
void ReplayLine(Server& server, const NativeLine& line, long long initialCents, double& balance) {
  const std::string command = line.Command();
  if (command == "V") {
    const double value = line.Amount(4) * line.Amount(5);
    const double adjustment = line.Integer(7) == 0 ? value * line.Amount(6) / 100 : line.Amount(6);
    balance += value + adjustment;
  } else if (command == "S") {
    balance -= line.Amount(4) * line.Amount(5);
  } else if (command == "U") {
    // The printer adds the adjustment to the subtotal: a discount is negative.
    balance += line.Integer(2) == 1 ? balance * line.Amount(3) / 100 : line.Amount(3);
  } else if (command == "P") {
    const bool madeBefore = initialCents < Cents(balance);
    balance -= line.Amount(3);
    if (!madeBefore) PaymentEx(server, line.Amount(3), line.Integer(2));
  }
}

enum class Replay { Finished, Paid, Stuck };

// While the printer's subtotal reads 0.00 the next line waits: the receipt is paid
// once the printer says so.
Replay WaitWhileSubtotalZero(Server& server, double initial, double balance) {
  for (int ask = 1;; ++ask) {
    const double current = Subtotal(server);
    if (FormatDecimal(current, 2) != "0.00") return Replay::Finished;
    const int state = ReceiptState(server);
    const int timeout = server.settings.MSGTIMEOUT < 0 ? server.settings.MSGTIMEOUT : 3000;
    ShowTimedMessage(server, "Sume",
                     "SubtotalIni:" + FormatDecimal(initial, 2) + "\r\nPayment:" + FormatDecimal(balance, 2) +
                         "\r\nSubtotalFunctie:" + FormatDecimal(current, 2) +
                         "\r\nCurrentBonInfo:" + std::to_string(state),
                     timeout, 0);
    if (Paid(state)) return Replay::Paid;
    if (ask == kZeroSubtotalAsks) return Replay::Stuck;
    server.clock.SleepMs(250);
  }
}

// Close-receipt commands 250 ms apart until the printer holds no open receipt.
bool CloseRecoveredReceipt(Server& server) {
  for (int attempt = 1; attempt <= kCloseAttempts; ++attempt) {
    FinishReceipt(server);
    if (ReceiptState(server) == 0 && PurchaseCount(server) == 0) return true;
    server.clock.SleepMs(250);
  }
  return false;
}

}  // namespace

void RecoverOpenReceipt(Server& server, const std::string& path, int /*printType*/) {
  const auto log = [&](const std::string& what) { server.log.WriteLog("Bon: " + path + " - " + what); };
  WritePrintRecord(server, NewPrintRecord(server, path, true));
  const double initial = Subtotal(server);
  if (Cents(initial) == 0) {
    if (!Paid(ReceiptState(server))) return;  // nothing to finish from the file yet
    FinishReceipt(server);
  } else {
    NativeText text;
    if (!ReadNativeText(path, text)) return log("fisierul nu poate fi citit pentru recuperarea bonului");
    double balance = 0;
    for (const std::string& raw : text.lines) {
      const Replay replay = WaitWhileSubtotalZero(server, initial, balance);
      if (replay == Replay::Paid) break;
      if (replay == Replay::Stuck) {
        return log(
            "recuperarea bonului s-a oprit: subtotalul ramane 0.00 iar imprimanta nu raporteaza bonul platit; "
            "fisierul ramane pentru o noua incercare");
      }
      if (!IsCommentOrEmpty(raw)) ReplayLine(server, SplitNativeLine(raw), Cents(initial), balance);
    }
    if (!CloseRecoveredReceipt(server) || GetFactoryNumber(server).empty()) {
      return log("bonul recuperat nu a putut fi inchis; fisierul ramane pentru o noua incercare");
    }
  }
  // Answered like any printed receipt: the point-of-sale program must learn that this
  // one was printed, or it may send it again.
  const ArchivedFile done = MoveRecoveredToDone(server, path);
  NoteArchived(server, done);
  log("Ok");
  RelabelCopyEntries(server, kCopyEntryAfterReceipt);
  // Its payments before the restart are not known here: no total to tell.
  server.device.receiptTotalCents = -1;
  AnswerNativeFile(server, true, path, done, "");
  ClearPrintRecord(server);
}

}  // namespace zorvane
