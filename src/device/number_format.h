// Numbers in command strings: a point as decimal separator whatever the user's
// format, a fixed count of decimals, never a thousands separator; and amounts
// rounded to cents half away from zero.
#pragma once

#include <string>

#include "device/refusals.h"
#include "server/server.h"

namespace zorvane {

// The largest amount a printer takes, either way: ten digits before the point. An
// amount beyond it is refused before anything is sent (the virtual printer refuses
// the same amounts).
inline constexpr long long kMaxAmountCents = 999999999999;
// An operation refused that way returns kAmountRefused (device/refusals.h).

// Half away from zero: 0.005 gives 0.01, -0.005 gives -0.01. Amounts come from
// decimal texts, so a product such as 1.005 (stored a hair below) still counts as
// the half it was written as. A value too large to hold cents is returned as it is.
double RoundCents(double value);
// The amount in whole cents, rounded as RoundCents; beyond the 64-bit range the end of
// that range with the value's sign, never a wrapped number; 0 for NaN.
long long Cents(double value);
// True when the amount, rounded to cents, is a number within kMaxAmountCents.
bool AmountFits(double value);

// The value with exactly that many decimals and "." as separator: 2.5 with 2 gives
// "2.50"; a huge value keeps its sign and all its digits.
std::string FormatDecimal(double value, int decimals);

// True when the user's number format writes decimals with "," (formatting 0 with two
// decimals leaves "," once every "0" is removed). The printer library then reads a
// plain number in that format, so decimal arguments go as quoted texts instead.
bool DecimalCommaFormat(const Server& server);
// A decimal argument of a command string: FormatDecimal, between single quotes when quoted.
std::string DecimalArgument(double value, int decimals, bool quoted);

// Comparisons of computed amounts: binary noise far below a cent must not turn an
// amount that is exactly 0 into a positive or negative one.
bool IsPositiveAmount(double value);
bool IsNegativeAmount(double value);

}  // namespace zorvane
