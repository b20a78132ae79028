// Fixed-point amounts (cents, thousandths) and their texts. Texts are always read
// and written with "." as the decimal point, never through the locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vprinter {

// num / den rounded half away from zero (den > 0).
std::int64_t RoundDiv(long double num, long double den);

// A decimal text ("12.50", "-3", " 7.125 ") as a value with `decimals` decimals,
// extra decimals rounded half away from zero. False when it is no number.
bool ParseScaled(std::string_view text, int decimals, std::int64_t& value);

// value with `decimals` decimals as text: Scaled(1250, 2) = "12.50".
std::string ScaledText(std::int64_t value, int decimals);

inline std::string Money(std::int64_t cents) { return ScaledText(cents, 2); }

// Cents of price × quantity (quantity in thousandths), rounded.
inline std::int64_t LineValue(std::int64_t priceCents, std::int64_t quantityMilli) {
  return RoundDiv(static_cast<long double>(priceCents) * quantityMilli, 1000);
}

}  // namespace vprinter
