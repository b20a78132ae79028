/*
 * Reshapes and reads short texts: trimming blanks, ASCII upper case, splitting, replacing, zero
 * padding, FNV-1a hashing and reading the number a text starts with. Each number reader first
 * calls SkipToDigits, which moves its index past blanks and at most one sign. It then scans digits
 * from there and stops at the first non-digit.
 */
#include "server/text.h"

#include <charconv>
#include <cstdio>

namespace zorvane {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Skips the blanks and the sign a number starts with; true for a minus.
bool SkipToDigits(std::string_view text, size_t& i) {
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  // Only one sign is taken: in "+-5" the index stops at '-', no digit follows and every reader
  // gives 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  return negative;
}
}  // namespace

std::string Trim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string Upper(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

std::int32_t IntegerValue(std::string_view text) {
  size_t i = 0;
  const bool negative = SkipToDigits(text, i);
  std::uint64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');  // wraps like a 64-bit register
  // Two's complement negation in 64 bits; the cast below keeps the low 32 bits, so "-5" gives -5
  // and "4294967297" gives 1.
  if (negative) value = ~value + 1;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::int64_t SaturatedInteger(std::string_view text) {
  constexpr std::int64_t kLimit = 1'000'000'000'000'000'000;
  size_t i = 0;
  const bool negative = SkipToDigits(text, i);
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value >= kLimit / 10 ? kLimit : value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

double RealValue(std::string_view text) {
  size_t i = 0;
  const bool negative = SkipToDigits(text, i);
  // Only digits or a point may follow: from_chars would also take "inf" and "nan".
  if (i == text.size() || !((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) return 0;
  double value = 0;
  // from_chars takes neither blanks nor '+', which SkipToDigits removed; fixed format stops before
  // an exponent, so "1e17" gives 1, and a lone "." fails and gives 0.
  if (std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::fixed).ec != std::errc())
    return 0;
  return negative ? -value : value;
}

std::string CollapseDoubledBackslashes(std::string_view text) { return ReplaceAll(text, "\\\\", "\\"); }

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  size_t pos = 0;
  // An empty from would match everywhere, so the loop is skipped and the text comes back
  // unchanged.
  while (!from.empty()) {
    size_t hit = text.find(from, pos);
    if (hit == std::string_view::npos) break;
    result.append(text.substr(pos, hit - pos)).append(to);
    pos = hit + from.size();
  }
  result.append(text.substr(pos));
  return result;
}

std::string ZeroPadded(std::int64_t value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*lld", width, static_cast<long long>(value));
  return text;
}

namespace {

template <typename Hash>
Hash FnvA(std::string_view text, Hash offset, Hash prime) {
  Hash hash = offset;
  // Bytes are read as unsigned char so values above 127 are not sign-extended before the XOR; the
  // unsigned multiply wraps at the hash's width.
  for (const unsigned char c : text) {
    hash ^= c;
    hash *= prime;
  }
  return hash;
}

}  // namespace

std::uint32_t Fnv1a(std::string_view text) { return FnvA<std::uint32_t>(text, 2166136261u, 16777619u); }

std::uint64_t Fnv1a64(std::string_view text) {
  return FnvA<std::uint64_t>(text, 14695981039346656037ull, 1099511628211ull);
}

std::string Fnv1a64Hex(std::string_view text) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv1a64(text)));
  return hex;
}

std::vector<std::string> Split(std::string_view text, char separator) {
  // Starts with one empty part, so empty text gives one empty part and "a,,b" gives "a", "" and
  // "b".
  std::vector<std::string> parts(1);
  for (const char c : text) {
    if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

}  // namespace zorvane
