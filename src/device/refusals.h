// Which failures of a receipt no retry can cure. A printer that refuses the data of a
// receipt (a VAT group it does not have, a payment type it does not know, a void of
// more than was sold) refuses it again on every try: such a file is annulled once and
// goes to the error folder. Only communication, paper and power faults, and a printer
// busy with something else, leave the file for a later try.
#pragma once

#include <string>

#include "server/server.h"

namespace zorvane {

// Refusals decided by the server before a line reaches the printer (negative, so they
// never meet a printer's own code).
inline constexpr int kAdjustmentBelowZero = -1;  // a subtotal adjustment would make the receipt negative
inline constexpr int kVoidNotApplicable = -2;    // a void of more than the receipt still holds
inline constexpr int kNothingSold = -3;          // a receipt without a single sale
inline constexpr int kAmountRefused = -4;        // an amount beyond what a printer takes, not sent

// True for a refusal of the data itself (the printer's invalid argument, unknown
// command, payment begun, not paid, void too large, negative amount, no sales, a
// non-cash payment above the amount due, a VAT group not programmed) and for the
// server's own refusals above.
bool IsDataRefusal(int code);

// The text of a code for the operator and the error answer: the printer's own text
// for its codes, the server's for its own.
std::string RefusalText(Server& server, int code);

}  // namespace zorvane
