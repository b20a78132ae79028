// A request body as a browser or cloud point of sale might post it: any bytes, read as
// JSON, then checked as a receipt and as a cash movement. Whatever the input, nothing
// throws; a request either names its fault or becomes native lines that are valid
// UTF-8 without line ends or control characters, that the native check takes as a
// receipt, and whose sales have every field of their command.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "http/receipt_json.h"
#include "platform/utf8.h"
#include "receipts/native_check.h"
#include "receipts/native_line.h"

namespace {

using namespace zorvane;

void CheckLines(const NativeRequest& request) {
  if (!request.error.empty()) {
    FUZZ_CHECK(platform::IsValidUtf8(request.error));
    return;
  }
  FUZZ_CHECK(!request.lines.empty());
  for (const std::string& line : request.lines) {
    FUZZ_CHECK(platform::IsValidUtf8(line));
    for (const char c : line) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Json body = Json::parse(bytes, nullptr, false);
  if (body.is_discarded()) return 0;
  const Settings settings;

  const NativeRequest receipt = NativeReceiptFromJson(body, settings);
  CheckLines(receipt);
  if (receipt.error.empty()) {
    const ReceiptKind kind = CheckNativeLines(receipt.lines);
    FUZZ_CHECK(kind == Normal || kind == Buyer);
    for (const std::string& line : receipt.lines) {
      const NativeLine split = SplitNativeLine(line);
      if (split.Command() == "V") FUZZ_CHECK(split.fields.size() == 8);
    }
  }

  const NativeRequest cash = NativeCashFromJson(body, settings);
  CheckLines(cash);
  if (cash.error.empty()) {
    FUZZ_CHECK(cash.lines.size() == 1);
    FUZZ_CHECK(cash.lines[0].rfind("+|", 0) == 0 || cash.lines[0].rfind("-|", 0) == 0);
  }
  return 0;
}
