// The printer's answer to a journal read, as the serial link collects it ("02 53 41 "),
// decoded into the document's text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "device/journal_answer.h"
#include "fuzz_check.h"
#include "platform/utf8.h"

namespace {

using namespace zorvane;

// The answer as a well-formed reader would have collected it from these bytes.
std::string AsAnswer(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string answer = "02 53 ";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0) continue;
    answer += kHex[byte >> 4];
    answer += kHex[byte & 0xF];
    answer += ' ';
  }
  return answer;
}

void CheckDecoded(std::string_view answer, const std::string& text) {
  // Three characters of the answer ("41 ") give at most one character of the text.
  FUZZ_CHECK(text.size() <= answer.size());
  FUZZ_CHECK(platform::IsValidUtf8(text));
  FUZZ_CHECK(text.empty() || text.ends_with("\r\n"));
  if (answer.find("02 53") == std::string_view::npos) FUZZ_CHECK(text.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckDecoded(input, DecodeJournalAnswer(input));
  // The same bytes as a printer sends them: every line, framing cut, ends with CR LF.
  const std::string answer = AsAnswer(input);
  const std::string text = DecodeJournalAnswer(answer);
  CheckDecoded(answer, text);
  return 0;
}
