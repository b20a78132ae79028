#include "device/journal_answer.h"

#include <algorithm>

#include "platform/codepage.h"

namespace zorvane {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

// The bytes of the answer as ANSI text, line feeds as CR LF.
std::string AnswerBytes(std::string_view answer) {
  std::string bytes;
  std::size_t fields = static_cast<std::size_t>(std::count(answer.begin(), answer.end(), ' '));
  std::size_t begin = 0;
  for (; fields > 0; --fields) {
    const std::size_t end = answer.find(' ', begin);
    const std::string_view field = answer.substr(begin, end - begin);
    begin = end + 1;
    // A field of more than two digits (line noise) counts by its last two, kept to a
    // byte at every digit so that no length of field overflows.
    int value = 0;
    for (char c : field) value = (value * 16 + HexDigit(c)) & 0xFF;
    if (value == 0) continue;
    if (value == 10)
      bytes += "\r\n";
    else
      bytes += static_cast<char>(value);
  }
  return bytes;
}

}  // namespace

std::string DecodeJournalAnswer(std::string_view answer) {
  const std::size_t start = answer.find("02 53");
  if (start == std::string_view::npos) return "";
  const std::string bytes = AnswerBytes(answer.substr(start));
  std::string text;
  std::size_t begin = 0;
  for (std::size_t end; (end = bytes.find("\r\n", begin)) != std::string::npos; begin = end + 2) {
    const std::string_view line = std::string_view(bytes).substr(begin, end - begin);
    if (line.size() > 6) text.append(line.substr(4, line.size() - 6));
    text += "\r\n";
  }
  return platform::AnsiToUtf8(text);
}

}  // namespace zorvane
