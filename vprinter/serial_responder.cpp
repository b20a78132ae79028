/*
 * FrameReader buffers the received bytes, and Next cuts whole command frames out of them. On a bad
 * frame it drops a single byte and searches again from the next start byte. SerialAnswer answers a
 * journal-range command with one checked record per line of the matching documents. Both the frame
 * check and the record check use CheckBytes.
 */
#include "vprinter/serial_responder.h"

#include <cstdint>
#include <vector>

#include "platform/codepage.h"
#include "vprinter/numbers.h"

namespace vprinter {

namespace {

constexpr char kStart = '\x02';
constexpr char kEnd = '\x0A';
constexpr const char* kClosingRecord = "\x02%\x03";

// XORs all the bytes and adds each four-bit half to '0', giving characters '0' to '?': for "AB",
// 0x41^0x42 = 0x03 gives "03".
std::string CheckBytes(std::string_view bytes) {
  std::uint8_t check = 0;
  for (char c : bytes) check ^= static_cast<std::uint8_t>(c);
  return {static_cast<char>(0x30 + (check >> 4)), static_cast<char>(0x30 + (check & 0x0F))};
}

// "|J0;N;<first>;<last>;" gives the range; anything else nothing.
bool JournalRange(const std::string& command, std::int64_t& first, std::int64_t& last) {
  const std::string prefix = "|J0;N;";
  // The prefix test comes first, so back() never runs on an empty command. The command must also
  // end with ';'.
  if (command.rfind(prefix, 0) != 0 || command.back() != ';') return false;
  const std::string rest = command.substr(prefix.size(), command.size() - prefix.size() - 1);
  const std::size_t separator = rest.find(';');
  if (separator == std::string::npos) return false;
  return ParseScaled(rest.substr(0, separator), 0, first) && ParseScaled(rest.substr(separator + 1), 0, last);
}

}  // namespace

std::optional<std::string> FrameReader::Next() {
  for (;;) {
    const std::size_t start = pending_.find(kStart);
    if (start == std::string::npos) {
      pending_.clear();
      return std::nullopt;
    }
    pending_.erase(0, start);
    if (pending_.size() < 2) return std::nullopt;
    // A length byte below 0x22 cannot start a frame, so that start byte is dropped.
    const int length = static_cast<std::uint8_t>(pending_[1]) - 0x22;
    if (length < 0) {
      pending_.erase(0, 1);
      continue;
    }
    // The size counts the start byte, the length byte and 0x21, then the command, two check bytes
    // and the end byte. A length byte of 0x25 means 3 command characters and a 9-byte frame.
    const std::size_t size = 3 + static_cast<std::size_t>(length) + 3;
    if (pending_.size() < size) return std::nullopt;
    const std::string frame = pending_.substr(0, size);
    const bool valid = frame[2] == '\x21' && frame[size - 1] == kEnd &&
                       frame.substr(size - 3, 2) == CheckBytes(std::string_view(frame).substr(1, 2 + length));
    if (!valid) {
      pending_.erase(0, 1);  // a start byte inside noise: look for the next one
      continue;
    }
    pending_.erase(0, size);
    return frame.substr(3, static_cast<std::size_t>(length));
  }
}

std::string SerialAnswer(const PrinterState& state, const std::string& command) {
  std::int64_t first = 0, last = 0;
  std::string answer;
  int record = 0;
  if (JournalRange(command, first, last)) {
    for (const Document& document : state.journal) {
      // Both bounds are inclusive; a range with first greater than last matches nothing.
      if (document.number < first || document.number > last) continue;
      for (const std::string& line : document.lines) {
        // The check bytes are computed over the converted Windows-1250 bytes, not over the UTF-8
        // line.
        const std::string text = platform::Utf8ToAnsi(line);
        // The first record is numbered 01, and the count wraps from 99 to 00.
        record = (record + 1) % 100;
        answer += kStart;
        answer += 'S';
        answer += static_cast<char>('0' + record / 10);
        answer += static_cast<char>('0' + record % 10);
        answer += text + CheckBytes(text) + kEnd;
      }
    }
  }
  // With no records, a lone 0x0A comes before the closing record.
  if (answer.empty()) answer += kEnd;
  return answer + kClosingRecord;
}

}  // namespace vprinter
