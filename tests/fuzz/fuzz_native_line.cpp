// A native receipt file as its bytes come from a point-of-sale program: decoded, cut
// into lines, checked, range-checked and mapped, and every field read as a number.
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/utf8.h"
#include "receipts/native_check.h"
#include "receipts/native_line.h"
#include "receipts/native_text.h"

namespace {

using namespace zorvane;

// The lines joined as they were written, every line end (CR LF, LF, CR) read as LF.
std::string WithLineFeeds(std::string_view text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      result += text[i];
    } else {
      result += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }
  return result;
}

void CheckLines(std::string_view text, const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) {
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
    joined += line + "\n";
  }
  // An end after the last line starts no other line.
  const std::string expected = WithLineFeeds(text);
  if (!expected.empty() && expected.back() != '\n') joined.pop_back();
  FUZZ_CHECK(joined == expected);
}

void CheckText(std::string_view bytes, const std::string& text) {
  const NativeEncoding encoding = DetectNativeEncoding(bytes);
  // A file with a byte-order mark keeps its bytes as they are, valid or not.
  if (encoding != NativeEncoding::Utf8WithBom) FUZZ_CHECK(platform::IsValidUtf8(text));
  if (encoding == NativeEncoding::Utf8) FUZZ_CHECK(text == bytes);
  if (encoding != NativeEncoding::Ansi) FUZZ_CHECK(EncodeNativeText(text, encoding) == bytes);
}

void CheckAmounts(const NativeLine& line) {
  for (const std::string& field : line.fields) {
    const double amount = ParseAmount(field);
    FUZZ_CHECK(std::isfinite(amount));
    // Whole parts stop growing at 10^18, far beyond anything a printer takes.
    FUZZ_CHECK(std::fabs(amount) <= 1.000001e18);
    // "12.5", "12,5" and "12;5" are the same amount.
    if (field.find_first_of(",;") == std::string::npos) {
      std::string comma = field;
      for (char& c : comma) c = c == '.' ? ',' : c;
      FUZZ_CHECK(ParseAmount(comma) == amount);
    }
    // A field the check takes as a number has the sign it is written with.
    if (IsNumber(field) && field.find(';') == std::string::npos && amount != 0) {
      FUZZ_CHECK((amount < 0) == (field.find('-') != std::string::npos));
    }
  }
}

Settings MapsOf(bool empty) {
  Settings settings;
  if (empty) return settings;
  settings.VatMap = {"", "9", "A", "24", "", "1", "X"};
  settings.PayMap = {"0", "CARD", "", "2", "", "", "", "", "", "TICHET"};
  return settings;
}

bool EndsWithBar(const std::string& text) { return !text.empty() && text.back() == '|'; }

void CheckMapping(const std::string& line, const Settings& settings, bool emptyMaps) {
  const std::string mapped = MapNativeLine(line, settings);
  const char command = line.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
  const bool rebuilt = command == 'V' || command == 'S' || command == 'P' || command == 'U';
  if (rebuilt && mapped != line) {
    // Rebuilt field by field: empty fields dropped, no "|" at the end.
    FUZZ_CHECK(!EndsWithBar(mapped));
    FUZZ_CHECK(mapped.find("||") == std::string::npos);
  }
  if (EndsWithBar(line)) FUZZ_CHECK(!EndsWithBar(mapped));
  // Mapping again changes nothing, except that sale and void names take one more blank
  // each time (hence the mark of a mapped file), and codes may map on through the table.
  const bool idempotent = command != 'V' && command != 'S' && (emptyMaps || !rebuilt);
  if (idempotent) FUZZ_CHECK(MapNativeLine(mapped, settings) == mapped);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const NativeEncoding encoding = DetectNativeEncoding(bytes);
  const std::string text = DecodeNativeText(bytes, encoding);
  CheckText(bytes, text);
  const std::vector<std::string> lines = SplitNativeLines(text);
  CheckLines(text, lines);

  const ReceiptKind kind = CheckNativeLines(lines);
  FUZZ_CHECK(kind == Bad || kind == Normal || kind == Buyer || kind == Special);
  // Comments and empty lines change no kind.
  std::vector<std::string> commented = lines;
  commented.insert(commented.end(), {"", ";V|x", "#Q"});
  FUZZ_CHECK(CheckNativeLines(commented) == kind);
  // A report line decides the kind of whatever came before it.
  commented.push_back("X");
  FUZZ_CHECK(CheckNativeLines(commented) == Special);

  const std::string fault = ReceiptFault(lines);
  FUZZ_CHECK(fault.empty() || fault.starts_with("linia ") || fault == "bonul nu contine nicio vanzare");

  const bool emptyMaps = size % 2 == 0;
  const Settings settings = MapsOf(emptyMaps);
  for (const std::string& line : lines) {
    const NativeLine split = SplitNativeLine(line);
    FUZZ_CHECK(!split.fields.empty());
    for (const std::string& field : split.fields) FUZZ_CHECK(field.find_first_of("|'") == std::string::npos);
    split.Integer(3);
    CheckAmounts(split);
    CheckMapping(line, settings, emptyMaps);
  }
  return 0;
}
