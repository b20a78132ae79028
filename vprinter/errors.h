// The printer's error codes (the value of errorCode after every call) and their
// texts (GetErrorString(code, language): language 0 Romanian, any other English).
//
//   code  meaning
//   0     no error
//   1     invalid argument (missing, not a number, out of range)
//   2     unknown raw command
//   3     the printer does not answer (offline, power cut)
//   4     no paper
//   5     no open fiscal receipt
//   6     a receipt is already open
//   7     no open non-fiscal receipt
//   8     payment has begun: no more sales, voids, adjustments or annulment
//   9     the receipt is not fully paid
//   10    the void exceeds what was sold in that VAT group
//   11    the amount would be negative (sale, adjustment or receipt total)
//   12    wrong operator password
//   13    24 hours since the first receipt of the day: a Z report is due
//   14    the daily report is not zero (close the day with a Z first)
//   15    not enough cash in the drawer
//   16    no records in the requested range
//   17    the receipt has no sales
//   18    a non-cash payment cannot exceed the amount due
//   19    VAT group not programmed
//   114   the receipt is already paid
#pragma once

#include <string>

namespace vprinter {

enum ErrorCode : int {
  kOk = 0,
  kInvalidArgument = 1,
  kUnknownCommand = 2,
  kNoAnswer = 3,
  kNoPaper = 4,
  kNoFiscalReceipt = 5,
  kReceiptAlreadyOpen = 6,
  kNoNonFiscalReceipt = 7,
  kPaymentStarted = 8,
  kNotFullyPaid = 9,
  kVoidExceedsSales = 10,
  kNegativeAmount = 11,
  kWrongPassword = 12,
  kDayBlocked = 13,
  kDailyReportNotZero = 14,
  kNotEnoughCash = 15,
  kNoRecords = 16,
  kNoSales = 17,
  kPaymentExceedsDue = 18,
  kVatGroupDisabled = 19,
  kAlreadyPaid = 114,
};

// The text of a code; language 0 gives Romanian, any other value English.
std::string ErrorText(int code, int language);

}  // namespace vprinter
