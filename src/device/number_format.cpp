#include "device/number_format.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "device/command_string.h"
#include "platform/locale.h"

namespace zorvane {

namespace {

// Far below the smallest unit written (a thousandth) and far above the error of a
// product of a few decimal values.
constexpr double kNoise = 1e-7;

// From 2^53 on a double holds whole numbers only: a value scaled that far has no
// fraction left to round, and a little further on it no longer fits 64 bits.
constexpr double kWholeOnly = 9007199254740992.0;

double Scaled(double value, int decimals) { return value * std::pow(10.0, decimals); }

long long ScaledRounded(double value, int decimals) {
  const double scaled = Scaled(value, decimals);
  if (std::isnan(scaled)) return 0;
  // 2^63 itself does not fit; the largest double below it does.
  constexpr double kEnd = 9223372036854775808.0;
  if (std::fabs(scaled) >= kEnd) return scaled > 0 ? LLONG_MAX : -LLONG_MAX;
  return std::llround(scaled + std::copysign(kNoise, scaled));
}

}  // namespace

double RoundCents(double value) {
  if (!(std::fabs(Scaled(value, 2)) < kWholeOnly)) return value;
  return static_cast<double>(Cents(value)) / 100.0;
}

long long Cents(double value) { return ScaledRounded(value, 2); }

bool AmountFits(double value) { return std::isfinite(value) && std::llabs(Cents(value)) <= kMaxAmountCents; }

std::string FormatDecimal(double value, int decimals) {
  if (!(std::fabs(Scaled(value, decimals)) < kWholeOnly)) {
    // Nothing to round: the exact digits of the double, with its sign.
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return written.ec == std::errc() ? std::string(text, written.ptr) : std::string();
  }
  const long long units = ScaledRounded(value, decimals);
  const unsigned long long magnitude = units < 0 ? 0ULL - static_cast<unsigned long long>(units) : units;
  std::string digits = std::to_string(magnitude);
  if (decimals > 0) {
    if (digits.size() <= static_cast<std::size_t>(decimals))
      digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    digits.insert(digits.end() - decimals, '.');
  }
  return units < 0 ? "-" + digits : digits;
}

bool DecimalCommaFormat(const Server& server) {
  const std::string separator =
      server.device.decimalSeparator.empty() ? platform::UserDecimalSeparator() : server.device.decimalSeparator;
  return separator == ",";
}

std::string DecimalArgument(double value, int decimals, bool quoted) {
  const std::string text = FormatDecimal(value, decimals);
  return quoted ? QuotedText(text) : text;
}

bool IsPositiveAmount(double value) { return value > kNoise; }
bool IsNegativeAmount(double value) { return value < -kNoise; }

}  // namespace zorvane
