// A FiscalNet file as its bytes come from a point-of-sale program: decoded and cut into
// lines as the converter reads it, then converted. Whatever the input, the native lines
// have the fields their command takes, the buyer line comes first, and all of it is
// valid UTF-8 without line ends inside a line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "converters/converter_input.h"
#include "converters/fiscal_net.h"
#include "fuzz_check.h"
#include "fuzz_conversion.h"
#include "platform/utf8.h"
#include "receipts/native_line.h"
#include "receipts/native_text.h"

namespace {

using namespace zorvane;

// Fields of the native commands FiscalNet records give; a subtotal is "U|0|0" or an
// adjusted "U|1|<percent>" or "U|0|<value>|<group>".
bool HasItsFields(const NativeLine& line) {
  const std::string command = line.Command();
  const std::size_t fields = line.fields.size();
  if (command == "V") return fields == 8;
  if (command == "S") return fields == 6;
  if (command == "C") return fields == 5;
  if (command == "P") return fields == 3;
  if (command == "T") return fields == 2;
  if (command == "U") return fields == 3 || (fields == 4 && line.Text(2) == "0" && line.Text(3) != "0");
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = ConverterInputText(bytes);
  const std::vector<std::string> lines = SplitNativeLines(text);
  const NativeConversion conversion = ConvertFiscalNetLines(lines);

  FUZZ_CHECK(conversion.receipt.size() + conversion.commands.size() <= lines.size());
  for (std::size_t i = 0; i < conversion.receipt.size(); ++i) {
    const std::string& line = conversion.receipt[i];
    FUZZ_CHECK(OneLine(line));
    const NativeLine split = SplitNativeLine(line);
    FUZZ_CHECK(HasItsFields(split));
    if (split.Command() == "C") FUZZ_CHECK(i == 0);  // the buyer only as the first line
  }
  CheckCommandsAndDropped(conversion);
  return 0;
}
