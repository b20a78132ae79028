#include "device/number_format.h"

#include <cmath>
#include <cstdlib>

#include "platform/locale.h"

namespace zorvane {

namespace {

// Far below the smallest unit written (a thousandth) and far above the error of a
// product of a few decimal values.
constexpr double kNoise = 1e-7;

long long ScaledRounded(double value, int decimals) {
  const double scaled = value * std::pow(10.0, decimals);
  return std::llround(scaled + std::copysign(kNoise, scaled));
}

}  // namespace

double RoundCents(double value) { return static_cast<double>(Cents(value)) / 100.0; }

long long Cents(double value) { return ScaledRounded(value, 2); }

std::string FormatDecimal(double value, int decimals) {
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
  return quoted ? "'" + text + "'" : text;
}

bool IsPositiveAmount(double value) { return value > kNoise; }
bool IsNegativeAmount(double value) { return value < -kNoise; }

}  // namespace zorvane
