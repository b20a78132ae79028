/*
 * Converts member arguments that arrive as integers, reals, dates or texts into the forms members
 * need. Every reader goes through At, which throws ArgumentError for a missing or Empty argument.
 * Scaled is the core conversion to a whole count of 10^-decimals; Amount, Int and Real build on it
 * for anything that is not already of their own kind, and texts are parsed by ParseScaled.
 */
#include "vprinter/arguments.h"

#include <cmath>

#include "platform/utf8.h"
#include "vprinter/numbers.h"

namespace vprinter {

namespace {

using Type = platform::Variant::Type;

// Relies on the integer types lying contiguously from Bool to UInt64 in the enum.
bool IsInteger(Type t) { return t >= Type::Bool && t <= Type::UInt64; }
bool IsReal(Type t) { return t == Type::Float || t == Type::Double || t == Type::Date; }

}  // namespace

const platform::Variant& Arguments::At(std::size_t i) const {
  if (!Has(i)) throw ArgumentError{};
  return values_[i];
}

std::int64_t Arguments::Scaled(std::size_t i, int decimals) const {
  const platform::Variant& v = At(i);
  std::int64_t scale = 1;
  // scale = 10^decimals; for example, 2 decimals gives 100.
  for (int d = 0; d < decimals; ++d) scale *= 10;
  if (IsInteger(v.type)) return v.integer * scale;
  if (IsReal(v.type)) {
    // NaN, infinities and magnitudes above 1e13 are refused; otherwise 3.5 with 2 decimals becomes
    // llround(350.0) = 350.
    if (!std::isfinite(v.real) || std::fabs(v.real) > 1e13) throw ArgumentError{};
    return std::llround(v.real * static_cast<double>(scale));
  }
  std::int64_t value = 0;
  if (v.type == Type::Text && ParseScaled(v.text, decimals, value)) return value;
  throw ArgumentError{};
}

std::int64_t Arguments::Amount(std::size_t i) const {
  // 999999999999 cents is 9 999 999 999.99.
  constexpr std::int64_t kMaxCents = 999999999999;
  const std::int64_t cents = Scaled(i, 2);
  if (cents > kMaxCents || cents < -kMaxCents) throw ArgumentError{};
  return cents;
}

std::int64_t Arguments::Int(std::size_t i) const {
  const platform::Variant& v = At(i);
  if (IsInteger(v.type)) return v.integer;
  // A real or a text is read to thousandths and then divided by 1000 with RoundDiv, so "2.5" first
  // becomes 2500.
  return RoundDiv(static_cast<long double>(Scaled(i, 3)), 1000);
}

double Arguments::Real(std::size_t i) const {
  const platform::Variant& v = At(i);
  if (IsReal(v.type)) return v.real;
  if (IsInteger(v.type)) return static_cast<double>(v.integer);
  // A text is read to nine decimals, so finer digits are not kept.
  return static_cast<double>(Scaled(i, 9)) / 1e9;
}

std::string Arguments::Text(std::size_t i) const {
  const platform::Variant& v = At(i);
  // Whatever arrives, the printer keeps and prints valid UTF-8.
  if (v.type == Type::Text) return platform::ValidUtf8(v.text);
  if (IsInteger(v.type)) return std::to_string(v.integer);
  // A real becomes two-decimal text, for example 3.456 → llround(345.6) = 346, which is formatted
  // by ScaledText with 2 decimals.
  if (IsReal(v.type)) return ScaledText(std::llround(v.real * 100), 2);
  throw ArgumentError{};
}

}  // namespace vprinter
