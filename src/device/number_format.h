// Numbers in command strings: a point as decimal separator whatever the user's
// format, a fixed count of decimals, never a thousands separator; and amounts
// rounded to cents half away from zero.
#pragma once

#include <string>

#include "server/server.h"

namespace zorvane {

// Half away from zero: 0.005 gives 0.01, -0.005 gives -0.01. Amounts come from
// decimal texts, so a product such as 1.005 (stored a hair below) still counts as
// the half it was written as.
double RoundCents(double value);
// The amount in whole cents, rounded as RoundCents.
long long Cents(double value);

// The value with exactly that many decimals and "." as separator: 2.5 with 2 gives "2.50".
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
