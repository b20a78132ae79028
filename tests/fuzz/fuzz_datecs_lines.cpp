// A Datecs or FiscalWire file as its bytes come from a point-of-sale program: decoded
// and cut into lines as the converters read it, then converted by both dialects with
// and without the payment mapping. Whatever the input, the native lines have the
// fields their command takes, every input line has its answer line, and all of it is
// valid UTF-8 without line ends inside a line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "converters/converter_input.h"
#include "converters/datecs.h"
#include "converters/datecs_family.h"
#include "converters/fiscal_wire.h"
#include "fuzz_check.h"
#include "fuzz_conversion.h"
#include "platform/utf8.h"
#include "receipts/native_line.h"
#include "receipts/native_text.h"

namespace {

using namespace zorvane;

// Fields of the native commands the converters write (the buyer line carries the
// point-of-sale program's own fields and any count of them).
std::size_t FieldsOf(const std::string& command) {
  if (command == "V") return 8;
  if (command == "S") return 6;
  if (command == "U" || command == "P") return 3;
  if (command == "T") return 2;
  return 0;
}

void CheckConversion(const std::vector<std::string>& lines, const DatecsConversion& conversion) {
  FUZZ_CHECK(conversion.answer.size() == lines.size());
  for (const std::string& answer : conversion.answer) {
    FUZZ_CHECK(OneLine(answer));
    FUZZ_CHECK(answer.find(";Ok;") != std::string::npos);
  }
  FUZZ_CHECK(!conversion.receipt.empty() && conversion.receipt.back() == "P|0|0");
  for (std::size_t i = 0; i < conversion.receipt.size(); ++i) {
    const std::string& line = conversion.receipt[i];
    FUZZ_CHECK(OneLine(line));
    const NativeLine split = SplitNativeLine(line);
    const std::string command = split.Command();
    if (command == "C") {
      FUZZ_CHECK(i == 0);  // a buyer line only as the first line
      continue;
    }
    FUZZ_CHECK(FieldsOf(command) == split.fields.size());
    if (command == "V" || command == "S") {
      // Names are cut to 24 characters, with at most "`" and a unit of 3 after them.
      FUZZ_CHECK(platform::CharacterCount(split.Text(2)) <= 28);
      // A void carries no minus any more; a sale starts with none.
      if (command == "S") FUZZ_CHECK(split.Text(4).find('-') == std::string::npos);
      if (command == "S") FUZZ_CHECK(split.Text(5).find('-') == std::string::npos);
      if (command == "V") FUZZ_CHECK(!split.Text(4).starts_with('-') && !split.Text(5).starts_with('-'));
    }
  }
  CheckCommandsAndDropped(conversion);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Read as the converters read it.
  const std::string text = ConverterInputText(bytes);
  std::vector<std::string> lines = SplitNativeLines(text);
  const std::vector<std::string> asRead = lines;
  if (MoveBuyerLinesFirst(text, lines)) {
    FUZZ_CHECK(lines.size() == asRead.size());
    FUZZ_CHECK(lines != asRead);
  }

  for (const bool noMap : {false, true}) {
    CheckConversion(lines, ConvertDatecsLines(lines, kDatecsDialect, {noMap, "DT000001", ""}));
    CheckConversion(lines, ConvertDatecsLines(lines, kFiscalWireDialect, {noMap, "", "19.00|9.00|5.00|0.00|0.00"}));
  }
  return 0;
}
