// Command strings of the automation call layer: whatever the text, the parser ends
// with a call or a reason; a text written with escapes comes back as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "device/command_string.h"
#include "fuzz_check.h"
#include "platform/utf8.h"

namespace {

using namespace zorvane;
using platform::Variant;

// strchr also matches the terminating NUL, so without the c == 0 test a zero byte would not count
// as a name character.
bool IsNameCharacter(char c) { return std::strchr("()',\\= ", c) == nullptr || c == 0; }

// A successful parse must hold all of these: a member name, at most kMaxCallArguments arguments,
// exactly one argument for an assignment, and no empty path part.
void CheckParsed(const ParsedCommand& parsed) {
  FUZZ_CHECK(!parsed.member.empty());
  FUZZ_CHECK(parsed.arguments.size() <= kMaxCallArguments);
  if (parsed.assignment) FUZZ_CHECK(parsed.arguments.size() == 1);
  for (const std::string& part : parsed.path) FUZZ_CHECK(!part.empty());
  for (const char c : parsed.member) FUZZ_CHECK(IsNameCharacter(c));
}

// Writes "$" and four uppercase hex digits of the low 16 bits; for example, 0x15F gives "$015F".
std::string Escape(std::uint32_t code) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string escape = "$";
  for (int shift = 12; shift >= 0; shift -= 4) escape += kHex[(code >> shift) & 0xF];
  return escape;
}

// A valid UTF-8 text written inside quotes: the quote and "$" always as escapes, other
// characters beyond ASCII as escapes (above U+FFFF as a surrogate pair) or as they are.
std::string Quoted(std::string_view text, bool escapeAll) {
  std::string quoted = "'";
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the sequence length, and the mask 0x7F >> length keeps its payload bits:
    // 0x1F for two bytes, 0x0F for three, 0x07 for four. This decoding relies on the text being
    // valid UTF-8.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if (code == '\'' || code == '$' || (escapeAll && code >= 0x80)) {
      if (code > 0xFFFF) {
        // Example: U+1F600 minus 0x10000 is 0xF600; 0xF600 >> 10 is 0x3D, giving "$D83D"; its low
        // ten bits are 0x200, giving "$DE00".
        quoted += Escape(0xD800 + ((code - 0x10000) >> 10)) + Escape(0xDC00 + ((code - 0x10000) & 0x3FF));
      } else {
        quoted += Escape(code);
      }
    } else {
      quoted.append(text.substr(i, length));
    }
    i += length;
  }
  return quoted + "'";
}

void CheckTextRoundTrip(std::string_view input) {
  // The input is made valid UTF-8 first so that Quoted can decode it. An odd input length escapes
  // every non-ASCII character and an even length keeps them raw, so both forms get fuzzed.
  const std::string text = platform::ValidUtf8(input);
  const bool escapeAll = input.size() % 2 == 1;
  const std::string quoted = Quoted(text, escapeAll);
  ParsedCommand parsed;
  std::string error;
  // The space before the comma checks that the quoted text ends at its closing quote.
  FUZZ_CHECK(ParseCommandString("PrintText(" + quoted + " , 0)", parsed, error));
  FUZZ_CHECK(parsed.member == "PrintText" && parsed.arguments.size() == 2);
  FUZZ_CHECK(parsed.arguments[0].type == Variant::Type::Text && parsed.arguments[0].text == text);

  // The C++ literal is Sub\Name, so the expected path is the single part "Sub", set by assignment.
  FUZZ_CHECK(ParseCommandString("Sub\\Name=" + quoted, parsed, error));
  FUZZ_CHECK(parsed.assignment && parsed.path.size() == 1 && parsed.path[0] == "Sub");
  FUZZ_CHECK(parsed.arguments.size() == 1 && parsed.arguments[0].text == text);
}

// An integer goes in the smallest signed type that holds it; 0 as a 32-bit integer.
void CheckInteger(std::string_view input) {
  // The first eight bytes, in host byte order, become the value, so every 64-bit integer, the
  // extremes included, can be tried.
  if (input.size() < 8) return;
  std::int64_t value = 0;
  std::memcpy(&value, input.data(), sizeof value);
  ParsedCommand parsed;
  std::string error;
  FUZZ_CHECK(ParseCommandString("Setup(" + std::to_string(value) + ")", parsed, error));
  FUZZ_CHECK(parsed.arguments.size() == 1 && parsed.arguments[0].integer == value);
  const Variant::Type type = parsed.arguments[0].type;
  // Examples: 0 is Int32, 100 is Int8, 200 is Int16, 40000 is Int32 and 2^40 is Int64.
  const Variant::Type expected = value == 0                                  ? Variant::Type::Int32
                                 : value >= -128 && value <= 127             ? Variant::Type::Int8
                                 : value >= -32768 && value <= 32767         ? Variant::Type::Int16
                                 : value == static_cast<std::int32_t>(value) ? Variant::Type::Int32
                                                                             : Variant::Type::Int64;
  FUZZ_CHECK(type == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ParsedCommand parsed;
  std::string error;
  // Any input either parses and passes CheckParsed, or fails with a non-empty reason.
  if (ParseCommandString(input, parsed, error)) {
    CheckParsed(parsed);
  } else {
    FUZZ_CHECK(!error.empty());
  }
  CheckTextRoundTrip(input);
  CheckInteger(input);
  return 0;
}
