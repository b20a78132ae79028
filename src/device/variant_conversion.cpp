/*
 * Converts platform::Variant values between kinds in the manner of VariantChangeType, with numbers
 * parsed and printed without regard to locale. Text, Empty and Object targets, and the true/false
 * texts for Bool, are handled first. Every other source is reduced by NumberOf to a Number, which
 * is either an exact int64 or a double. That Number is then fitted to the target: integers through
 * ToInteger's rounding and IntegerRange's bounds, floats against float's maximum.
 */
#include "device/variant_conversion.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace zorvane {

using platform::Variant;
using Type = Variant::Type;

namespace {

// Only blanks are trimmed; tabs and line breaks stay and make a parse fail.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool IsIntegerType(Type type) {
  switch (type) {
    case Type::Int8:
    case Type::UInt8:
    case Type::Int16:
    case Type::UInt16:
    case Type::Int32:
    case Type::UInt32:
    case Type::Int64:
    case Type::UInt64:
      return true;
    default:
      return false;
  }
}

// Date counts as a real, so a date value converts as its stored double.
bool IsRealType(Type type) { return type == Type::Float || type == Type::Double || type == Type::Date; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A number seen as either an exact integer or a real.
struct Number {
  bool isInteger = true;
  std::int64_t integer = 0;
  double real = 0;
  double AsReal() const { return isInteger ? static_cast<double>(integer) : real; }
};

bool NumberOf(const Variant& value, Number& number) {
  // Number's defaults already hold the exact integer 0.
  if (value.type == Type::Empty) return true;  // an empty value counts as 0
  if (value.type == Type::Bool) {
    number.integer = value.integer != 0 ? -1 : 0;  // VARIANT_TRUE is -1
    return true;
  }
  if (IsIntegerType(value.type)) {
    number.integer = value.integer;
    return true;
  }
  if (IsRealType(value.type)) {
    number.isInteger = false;
    number.real = value.real;
    return true;
  }
  if (value.type == Type::Text) {
    // A text tries integer first, so "12" stays exact, while "12.5" or "1e3" becomes a real.
    if (ParseInvariantInteger(value.text, number.integer)) return true;
    number.isInteger = false;
    return ParseInvariantReal(value.text, number.real);
  }
  return false;  // objects
}

bool IntegerRange(Type type, std::int64_t& low, std::int64_t& high) {
  switch (type) {
    case Type::Int8:
      low = -128, high = 127;
      return true;
    case Type::UInt8:
      low = 0, high = 255;
      return true;
    case Type::Int16:
      low = -32768, high = 32767;
      return true;
    case Type::UInt16:
      low = 0, high = 65535;
      return true;
    case Type::Int32:
      low = std::numeric_limits<std::int32_t>::min(), high = std::numeric_limits<std::int32_t>::max();
      return true;
    case Type::UInt32:
      low = 0, high = std::numeric_limits<std::uint32_t>::max();
      return true;
    case Type::Int64:
      low = std::numeric_limits<std::int64_t>::min(), high = std::numeric_limits<std::int64_t>::max();
      return true;
    case Type::UInt64:
      low = 0, high = std::numeric_limits<std::int64_t>::max();
      return true;
    default:
      return false;
  }
}

bool ToInteger(const Number& number, Type type, std::int64_t& result) {
  std::int64_t low = 0, high = 0;
  // Only called for integer kinds, so the bounds are always set here.
  IntegerRange(type, low, high);
  if (number.isInteger) {
    result = number.integer;
  } else {
    // Half-way values go to the even neighbour, as VariantChangeType rounds.
    const double rounded = std::nearbyint(number.real);
    // The bounds are -2^63 and 2^63, so any rounded real that passes fits int64 and is cast
    // without overflow.
    if (!std::isfinite(rounded) || rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0) return false;
    result = static_cast<std::int64_t>(rounded);
  }
  // The kind's range decides last: 300 fails for UInt8, while 255 passes.
  return result >= low && result <= high;
}

}  // namespace

bool ParseInvariantInteger(std::string_view text, std::int64_t& value) {
  text = Trimmed(text);
  // A leading '+' is dropped because from_chars does not accept one.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole trimmed text must be used: "12abc" fails.
  return error == std::errc() && end == text.data() + text.size();
}

bool ParseInvariantReal(std::string_view text, double& value) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // from_chars would also take "inf" and "nan", which are no wire numbers.
  if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A too-large exponent such as "1e999" fails here with an out-of-range error.
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

std::string InvariantRealText(double value) {
  char buffer[64];
  // The shortest round-trip form in a 64-byte buffer: 0.1 gives "0.1"; an error gives empty text.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

bool ChangeVariantType(const Variant& value, Type type, Variant& converted) {
  Variant result;
  result.type = type;
  // The reference flag is carried over, whatever the target.
  result.byRef = value.byRef;
  if (type == Type::Empty) {
    // An Empty target always succeeds and holds no value.
    converted = result;
    return true;
  }
  if (type == Type::Object || type == Type::Unknown) {
    // Only another object, Unknown or Empty can become an object; an Empty source passes on its
    // object field as it stands.
    if (value.type != Type::Object && value.type != Type::Unknown && value.type != Type::Empty) return false;
    result.object = value.object;
    converted = result;
    return true;
  }
  if (type == Type::Text) {
    if (value.type == Type::Text) {
      result.text = value.text;
    } else {
      Number number;
      if (!NumberOf(value, number)) return false;
      // An Empty source gives an empty text rather than "0".
      if (value.type != Type::Empty) {
        result.text = number.isInteger ? std::to_string(number.integer) : InvariantRealText(number.real);
      }
    }
    converted = result;
    return true;
  }
  if (type == Type::Bool && value.type == Type::Text) {
    const std::string_view text = Trimmed(value.text);
    // Only these two words are taken, in any case, with blanks around; other texts go through the
    // number path, so "2" becomes true.
    if (EqualsIgnoringCase(text, "true") || EqualsIgnoringCase(text, "false")) {
      result.integer = EqualsIgnoringCase(text, "true") ? 1 : 0;
      converted = result;
      return true;
    }
  }
  Number number;
  if (!NumberOf(value, number)) return false;
  if (type == Type::Bool) {
    // A Bool is stored as 1, while reading a Bool gives -1: true converted to Int32 yields -1.
    result.integer = number.AsReal() != 0 ? 1 : 0;
  } else if (IsIntegerType(type)) {
    if (!ToInteger(number, type, result.integer)) return false;
  } else if (type == Type::Float) {
    const double real = number.AsReal();
    // Reals beyond float's range fail rather than becoming infinity.
    if (std::fabs(real) > std::numeric_limits<float>::max()) return false;
    result.real = static_cast<float>(real);
  } else {
    // Any remaining target, Double and Date among them, takes the number as a double.
    result.real = number.AsReal();
  }
  converted = result;
  return true;
}

}  // namespace zorvane
