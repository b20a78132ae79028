#include "receipts/native_check.h"

#include <array>
#include <cctype>
#include <cstddef>

#include "platform/files.h"
#include "platform/paths.h"
#include "receipts/native_text.h"
#include "server/message_boxes.h"
#include "server/text.h"

namespace zorvane {

namespace {

std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t bar = line.find('|', start);
    if (bar == std::string::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, bar - start));
    start = bar + 1;
  }
}

// Field n (from 1); a missing field is empty.
std::string Field(const std::vector<std::string>& fields, size_t n) {
  return n <= fields.size() ? fields[n - 1] : std::string();
}

bool FieldsAreNumbers(const std::vector<std::string>& fields, size_t first, size_t last) {
  for (size_t n = first; n <= last; ++n) {
    if (!IsNumber(Field(fields, n))) return false;
  }
  return true;
}

// The command letter: the first character of field 1, upper-cased; 0 when field 1 is empty.
char CommandOf(const std::string& line) {
  if (line.empty() || line[0] == '|') return 0;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
}

ReceiptKind KindAfterLine(const std::string& line, ReceiptKind kind) {
  const std::vector<std::string> fields = SplitFields(line);
  const auto numbers = [&](size_t first, size_t last) { return FieldsAreNumbers(fields, first, last) ? kind : Bad; };
  const char command = CommandOf(line);
  switch (command) {
    case 'V':
      return numbers(3, 7);
    case 'S':
      return numbers(3, 5);
    case 'R':
      return numbers(2, 6);
    case 'U':
    case 'P':
      return numbers(2, 3);
    case 'B':
      return numbers(3, 3);
    case 'C':
      return fields.size() > 1 ? Buyer : Bad;
    case 'T':
    case ';':
    case '#':
      return kind;
    default:
      break;
  }
  if (command != 0 && std::string_view("GDEZX+-ONMLHFYJA\\/%I").find(command) != std::string_view::npos) {
    return Special;
  }
  return line.empty() ? kind : Bad;
}

// The first device number k whose non-empty entry matches; -1 when none does.
template <size_t N>
int FirstMatch(const std::array<std::string, N>& map, auto matches) {
  for (size_t k = 0; k < N; ++k) {
    if (!map[k].empty() && matches(map[k])) return static_cast<int>(k);
  }
  return -1;
}

void ReplaceWhenMatched(std::string& field, int k) {
  if (k >= 0) field = std::to_string(k);
}

std::string JoinEachEndingWithBar(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& field : fields) line += field + "|";
  return line;
}

// Empty fields at the end of a line, or between fields of a line ending with "|",
// are dropped together with the last "|".
std::string CollapseBars(std::string line) {
  if (line.empty() || line.back() != '|') return line;
  for (size_t bars = line.find("||"); bars != std::string::npos; bars = line.find("||", bars)) {
    line.erase(bars, 1);
  }
  line.pop_back();
  return line;
}

std::string RebuildMapped(const std::string& line, const Settings& settings) {
  std::vector<std::string> fields = SplitFields(line);
  switch (CommandOf(line)) {
    case 'V':
    case 'S':
      if (fields.size() >= 3) {
        const std::string vat = fields[2];
        // A point-of-sale code may also be a letter: A stands for 1, B for 2 and so on.
        const std::string letterCode =
            vat.empty() ? std::string() : std::to_string(static_cast<int>(static_cast<unsigned char>(vat[0])) - 64);
        ReplaceWhenMatched(fields[2], FirstMatch(settings.VatMap, [&](const std::string& entry) {
                             return entry == vat || entry == letterCode;
                           }));
      }
      if (fields.size() >= 2) fields[1] += ' ';
      return JoinEachEndingWithBar(fields);
    case 'P':
      if (Trim(line) == "P|0|0") return line;  // pays the rest in cash, whatever the map says
      if (fields.size() >= 2) {
        ReplaceWhenMatched(fields[1],
                           FirstMatch(settings.PayMap, [&](const std::string& entry) { return entry == fields[1]; }));
      }
      return JoinEachEndingWithBar(fields);
    case 'U':
      if (fields.size() >= 4) {
        // 24 was the standard rate before the device groups were mapped: the first mapped group takes it.
        const bool standardRate = fields[3] == "24";
        ReplaceWhenMatched(fields[3], FirstMatch(settings.VatMap, [&](const std::string& entry) {
                             return standardRate || entry == fields[3];
                           }));
      }
      return JoinEachEndingWithBar(fields);
    default:
      return line;
  }
}

const char* KindName(ReceiptKind kind) {
  switch (kind) {
    case Normal:
      return "Normal";
    case Buyer:
      return "CUI/Bon";
    case Special:
      return "Special";
    case Bad:
      break;
  }
  return "Eroare";
}

}  // namespace

bool IsNumber(std::string_view text) {
  std::string compact;
  for (const char c : text) {
    if (c == ' ' || c == '\t') continue;
    compact += c == ',' ? '.' : c;
  }
  if (compact.empty()) return false;
  size_t pos = compact[0] == '+' || compact[0] == '-' ? 1 : 0;
  bool digits = false;
  bool point = false;
  for (; pos < compact.size(); ++pos) {
    const char c = compact[pos];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

ReceiptKind CheckNativeLines(const std::vector<std::string>& lines) {
  ReceiptKind kind = Normal;
  for (const std::string& line : lines) kind = KindAfterLine(line, kind);
  return kind;
}

std::string MapNativeLine(const std::string& line, const Settings& settings) {
  return CollapseBars(RebuildMapped(line, settings));
}

ReceiptKind CheckAndMapFile(Server& server, const std::string& path) {
  const platform::Path file = platform::PathOf(path);
  ReceiptKind kind = Bad;
  NativeText text;
  if (platform::FileSize(file) > 0 && platform::IsReleasedByWriter(file) && ReadNativeText(path, text)) {
    kind = CheckNativeLines(text.lines);
    std::string mapped;
    for (const std::string& line : text.lines) mapped += MapNativeLine(line, server.settings) + "\r\n";
    const platform::Path mappedFile = platform::PathOf(path + ".mapat");
    // Replaced in one step: a server killed here leaves the file as it was or mapped.
    if (platform::WriteWholeFile(mappedFile, EncodeNativeText(mapped, text.encoding)) &&
        !platform::RenameReplacing(mappedFile, file)) {
      platform::ForceDelete(mappedFile);
    }
  }
  server.log.WriteLog("Bon: " + path + " - " + KindName(kind));
  if (kind == Bad) {
    ShowTimedMessage(server, "Eroare", "Format fisier gresit\r\nRog verificati sintaxa", server.settings.MSGTIMEOUT, 0);
  }
  return kind;
}

}  // namespace zorvane
