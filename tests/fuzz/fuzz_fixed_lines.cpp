// A Karat, Zeka or FprWin file as its bytes come from a point-of-sale program: decoded
// and cut into lines as the converter reads it, reordered when it names its buyer, then
// converted with and without the payment mapping. Whatever the input, the reordering
// changes nothing the second time; a file is either refused whole, with nothing to
// print, or its native lines have the fields their command takes, names of 42
// characters, amounts that cannot split a line, and all of it is valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "converters/converter_input.h"
#include "converters/fixed_position.h"
#include "fuzz_conversion.h"
#include "platform/utf8.h"
#include "receipts/native_line.h"
#include "receipts/native_text.h"

namespace {

using namespace zorvane;

bool Amount(const std::string& text, std::size_t decimals) {
  const std::size_t point = text.find('.');
  if (point == std::string::npos || point == 0 || text.size() - point - 1 != decimals) return false;
  for (std::size_t i = text[0] == '-' ? 1 : 0; i < text.size(); ++i)
    if (i != point && (text[i] < '0' || text[i] > '9')) return false;
  return true;
}

bool Digit(const std::string& text) { return text.size() == 1 && text[0] >= '0' && text[0] <= '9'; }

void CheckConversion(const FixedConversion& conversion) {
  if (!conversion.unreadable.empty()) {
    FUZZ_CHECK(conversion.receipt.empty() && conversion.commands.empty());
    FUZZ_CHECK(platform::IsValidUtf8(conversion.unreadable));
    return;
  }
  FUZZ_CHECK(!conversion.receipt.empty() && conversion.receipt.back() == "P|0|0");
  for (std::size_t i = 0; i + 1 < conversion.receipt.size(); ++i) {
    const std::string& line = conversion.receipt[i];
    FUZZ_CHECK(OneLine(line));
    const NativeLine split = SplitNativeLine(line);
    const std::string command = split.Command();
    if (command == "C") {
      FUZZ_CHECK(i == 0);  // a buyer line only from the line after the header
      continue;
    }
    if (command == "T") {
      FUZZ_CHECK(split.fields.size() == 2);
    } else if (command == "P") {
      FUZZ_CHECK(split.fields.size() == 3 && Digit(split.Text(2)) && Amount(split.Text(3), 2));
    } else if (command == "U") {
      FUZZ_CHECK(split.fields.size() == 4 && split.Text(2) == "0" && Amount(split.Text(3), 2) && Digit(split.Text(4)));
    } else {
      FUZZ_CHECK(command == "V" || command == "S");
      FUZZ_CHECK(split.fields.size() >= 6 && split.fields.size() <= 8);
      FUZZ_CHECK(platform::CharacterCount(split.Text(2)) == 42);
      FUZZ_CHECK(Digit(split.Text(3)) && Amount(split.Text(4), 2) && Amount(split.Text(5), 3));
      FUZZ_CHECK(split.Text(4)[0] != '-' && split.Text(5)[0] != '-');
    }
  }
  CheckCommandsAndDropped(conversion);
  for (const CommandFile& command : conversion.commands) {
    // Cash only, with its amount.
    FUZZ_CHECK(command.kind == CommandFile::Cash);
    FUZZ_CHECK(Amount(SplitNativeLine(command.line).Text(2), 2));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Read as the converters read it.
  const std::string text = ConverterInputText(bytes);
  std::vector<std::string> lines = SplitNativeLines(text);
  if (KaratBuyerLinesFirst(text, lines)) {
    // The file as rewritten, read again: already in order.
    std::string rewritten;
    for (const std::string& line : lines) rewritten.append(line).append("\r\n");
    std::vector<std::string> again = SplitNativeLines(rewritten);
    FUZZ_CHECK(again == lines);
    FUZZ_CHECK(!KaratBuyerLinesFirst(rewritten, again));
    FUZZ_CHECK(again == lines);
  }
  for (const bool noMap : {false, true}) CheckConversion(ConvertFixedLines(lines, noMap));
  return 0;
}
