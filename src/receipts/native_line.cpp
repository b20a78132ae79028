#include "receipts/native_line.h"

#include <cstdint>

#include "server/text.h"

namespace zorvane {
namespace {

// The leading decimal digits of text, padded on the right with zeros or cut to
// exactly three: the thousandths a decimal part stands for.
std::int64_t Thousandths(std::string_view decimals) {
  std::int64_t value = 0;
  std::size_t digits = 0;
  for (; digits < decimals.size() && digits < 3 && decimals[digits] >= '0' && decimals[digits] <= '9'; ++digits)
    value = value * 10 + (decimals[digits] - '0');
  for (; digits < 3; ++digits) value *= 10;
  return value;
}

// Integer part and decimals split at the first occurrence of separator; the decimals
// run to its next occurrence. The sign of the integer part applies to both.
double SplitValue(std::string_view text, std::size_t at, char separator) {
  const std::string_view whole = text.substr(0, at);
  std::string_view decimals = text.substr(at + 1);
  decimals = decimals.substr(0, decimals.find(separator));
  const std::int64_t integer = SaturatedInteger(whole);
  const bool negative = Trim(whole).rfind('-', 0) == 0;
  // Exact in thousandths for every amount a printer takes; beyond that only its size matters.
  const double magnitude =
      static_cast<double>(integer < 0 ? -integer : integer) * 1000.0 + static_cast<double>(Thousandths(decimals));
  return (negative ? -magnitude : magnitude) / 1000.0;
}

}  // namespace

double ParseAmount(std::string_view text) {
  const std::string trimmed = Trim(text);
  double value = static_cast<double>(SaturatedInteger(trimmed));
  for (const char separator : {'.', ',', ';'}) {
    const std::size_t at = trimmed.find(separator);
    if (at != std::string::npos) value = SplitValue(trimmed, at, separator);
  }
  return value;
}

std::string NativeLine::Command() const { return fields.empty() ? std::string() : Upper(fields[0]); }

const std::string& NativeLine::Text(std::size_t n) const {
  static const std::string none;
  return n >= 1 && n <= fields.size() ? fields[n - 1] : none;
}

int NativeLine::Integer(std::size_t n) const { return IntegerValue(Text(n)); }

NativeLine SplitNativeLine(std::string_view line) {
  NativeLine result;
  std::string field;
  for (const char c : line) {
    if (c == '|') {
      result.fields.push_back(field);
      field.clear();
    } else {
      field += c == '\'' ? ' ' : c;
    }
  }
  result.fields.push_back(field);
  return result;
}

bool IsCommentOrEmpty(std::string_view line) { return line.empty() || line[0] == ';' || line[0] == '#'; }

}  // namespace zorvane
