/*
 * Fixed-point conversions. RoundDiv rounds quotients half away from zero, ParseScaled turns
 * decimal text into scaled integers, and ScaledText turns them back.
 */
#include "vprinter/numbers.h"

#include <cmath>
#include <cstdlib>

namespace vprinter {

std::int64_t RoundDiv(long double num, long double den) {
  long double q = num / den;
  // Rounding the magnitude keeps the result symmetric: 2.5 gives 3 and -2.5 gives -3.
  return static_cast<std::int64_t>(q < 0 ? -std::floor(-q + 0.5L) : std::floor(q + 0.5L));
}

bool ParseScaled(std::string_view text, int decimals, std::int64_t& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::int64_t whole = 0;
  std::int64_t fraction = 0;
  int fractionDigits = 0;
  bool point = false;
  bool digits = false;
  bool roundUp = false;
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (!point) {
        // Caps the integer part near 10^15 before the next digit is added.
        if (whole > 100000000000000LL) return false;
        whole = whole * 10 + (c - '0');
      } else if (fractionDigits < decimals) {
        fraction = fraction * 10 + (c - '0');
        ++fractionDigits;
      } else if (fractionDigits == decimals) {
        // Only the first surplus digit decides the rounding. With 2 decimals, "12.345" becomes
        // 1235 and "0.0049" becomes 0.
        roundUp = c >= '5';
        ++fractionDigits;
      }
    } else {
      return false;
    }
  }
  // Texts such as "", "-" or "." carry no digit and are rejected. A second point or any other
  // character already failed in the loop.
  if (!digits) return false;
  // Pads short fractions: with 3 decimals, "1.5" reads fraction 5, which becomes 500 and gives the
  // value 1500.
  for (int i = std::min(fractionDigits, decimals); i < decimals; ++i) fraction *= 10;
  std::int64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  value = whole * scale + fraction + (roundUp ? 1 : 0);
  if (negative) value = -value;
  return true;
}

std::string ScaledText(std::int64_t value, int decimals) {
  std::int64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  // Negating in unsigned arithmetic also handles the most negative int64.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string text = std::to_string(magnitude / scale);
  if (decimals > 0) {
    std::string fraction = std::to_string(magnitude % scale);
    // Left-pads the remainder: -5 with 2 decimals gives "0.05", then "-0.05".
    text += "." + std::string(decimals - fraction.size(), '0') + fraction;
  }
  return value < 0 ? "-" + text : text;
}

}  // namespace vprinter
