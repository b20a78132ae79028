#include <string>

#include "platform/process.h"

namespace platform {

// The rules of the Windows C runtime: blanks separate parameters outside quotes;
// 2n backslashes before a quote give n backslashes and the quote opens or closes a
// quoted run; 2n+1 give n backslashes and a literal quote; inside a quoted run a
// doubled quote gives one quote; other backslashes are literal.
std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> parameters;
  size_t i = 0;
  while (true) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string parameter;
    bool quoted = false;
    while (i < line.size()) {
      const char c = line[i];
      if (!quoted && (c == ' ' || c == '\t')) break;
      if (c == '\\') {
        size_t backslashes = 0;
        while (i < line.size() && line[i] == '\\') ++backslashes, ++i;
        if (i < line.size() && line[i] == '"') {
          parameter.append(backslashes / 2, '\\');
          if (backslashes % 2 == 1) {
            parameter += '"';
            ++i;
          }
        } else {
          parameter.append(backslashes, '\\');
        }
        continue;
      }
      if (c == '"') {
        if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
          parameter += '"';
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
        continue;
      }
      parameter += c;
      ++i;
    }
    parameters.push_back(std::move(parameter));
  }
  return parameters;
}

std::string QuoteParameters(const std::vector<std::string>& parameters) {
  std::string text;
  for (const std::string& parameter : parameters) {
    if (!text.empty()) text += ' ';
    text += '"';
    size_t backslashes = 0;  // a run waiting to see what follows it
    for (const char c : parameter) {
      if (c == '\\') {
        ++backslashes;
        continue;
      }
      // Before a quote every backslash is doubled and one more escapes the quote.
      text.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
      text += c;
      backslashes = 0;
    }
    text.append(2 * backslashes, '\\');  // the closing quote follows
    text += '"';
  }
  return text;
}

}  // namespace platform
