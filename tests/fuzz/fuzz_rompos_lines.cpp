// A ROMPOS file as its bytes come from a point-of-sale program: decoded and cut into
// lines as the converter reads them, then converted. Whatever the input, every native
// line has the fields its command takes, is valid UTF-8 without a line end inside, and
// the receipt ends with "P|0|0".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "converters/converter_input.h"
#include "converters/rompos.h"
#include "fuzz_check.h"
#include "platform/utf8.h"
#include "receipts/native_line.h"
#include "receipts/native_text.h"

namespace {

using namespace zorvane;

// Fields of the native commands the converter writes.
std::size_t FieldsOf(const std::string& command) {
  if (command == "V") return 7;
  if (command == "S") return 5;
  if (command == "U") return 4;
  if (command == "P") return 3;
  return 0;
}

bool NoControlCharacters(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = SplitNativeLines(ConverterInputText(bytes));
  const NativeConversion conversion = ConvertRomposLines(lines);

  FUZZ_CHECK(!conversion.receipt.empty() && conversion.receipt.back() == "P|0|0");
  FUZZ_CHECK(conversion.commands.empty());
  for (const std::string& line : conversion.receipt) {
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
    FUZZ_CHECK(platform::IsValidUtf8(line));
    const NativeLine split = SplitNativeLine(line);
    const std::string command = split.Command();
    FUZZ_CHECK(FieldsOf(command) == split.fields.size());
    if (command == "V" || command == "S") {
      FUZZ_CHECK(platform::CharacterCount(split.Text(2)) == 42);
      FUZZ_CHECK(NoControlCharacters(split.Text(2)));
      // A void carries no minus any more; a sale starts with none.
      FUZZ_CHECK(split.Text(4).find('-') == std::string::npos && split.Text(5).find('-') == std::string::npos);
    }
  }
  for (const std::string& dropped : conversion.dropped) FUZZ_CHECK(platform::IsValidUtf8(dropped));
  return 0;
}
