#include "receipts/native_check.h"

#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>

#include "device/number_format.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "receipts/native_line.h"
#include "receipts/native_text.h"
#include "server/message_boxes.h"
#include "server/text.h"

namespace zorvane {

namespace {

constexpr int kReplaceAttempts = 2000;  // 1 ms apart: a reader has two seconds to let go
constexpr int kReplacePauseMs = 1;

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

// The receipt commands and the special commands, each a whole command field.
bool IsSpecialCommand(const std::string& command) {
  return command.size() == 1 && std::string_view("GDEZX+-ONMLHFYJA\\/%I").find(command[0]) != std::string_view::npos;
}

ReceiptKind KindAfterLine(const std::string& line, ReceiptKind kind) {
  if (line.empty() || line[0] == ';' || line[0] == '#') return kind;
  const std::vector<std::string> fields = Split(line, '|');
  const auto numbers = [&](size_t first, size_t last) { return FieldsAreNumbers(fields, first, last) ? kind : Bad; };
  const std::string command = Upper(fields[0]);
  if (command == "V") return numbers(3, 7);
  if (command == "S") return numbers(3, 5);
  if (command == "R") return numbers(2, 6);
  if (command == "U" || command == "P") return numbers(2, 3);
  if (command == "B") return numbers(3, 3);
  if (command == "C") return fields.size() > 1 ? Buyer : Bad;
  if (command == "T") return kind;
  return IsSpecialCommand(command) ? Special : Bad;
}

// What a printer takes. Beyond these a number would not fit the printer's fields
// (or wrap on the way), so the file is refused before anything is printed.
constexpr double kMaxAmount = kMaxAmountCents / 100.0;  // a price, an amount, a line's value
constexpr double kMaxQuantity = 999'999.999;
constexpr double kMaxPercent = 100.0;
constexpr int kMaxVatGroup = 99;
constexpr int kMaxDepartment = 99;
constexpr int kMaxVoidDepartment = 39;  // a void with another department would be skipped
constexpr int kMaxPaymentType = 9;

bool Within(double value, double low, double high) { return value >= low && value <= high; }
bool WholeWithin(const std::string& text, std::int64_t low, std::int64_t high) {
  const std::int64_t value = SaturatedInteger(text);
  return value >= low && value <= high;
}

std::string OutOfRange(const std::string& what) { return what + " in afara limitelor"; }

// Why the numbers of one mapped receipt line are out of range; empty when they are not.
std::string RangeFault(const std::string& line) {
  const NativeLine fields = SplitNativeLine(line);
  const std::string command = fields.Command();
  const auto amount = [&](size_t n) { return fields.Amount(n); };
  const auto whole = [&](size_t n) { return Trim(fields.Text(n)); };
  // The check takes "1 250.00" for a number, but it would be read as 1.00: a blank
  // inside a number is refused rather than guessed at.
  const size_t firstNumber = command == "U" || command == "P" ? 2 : 3;
  const size_t lastNumber = command == "V" ? 8 : command == "S" ? 6 : 4;
  if (command == "V" || command == "S" || command == "U" || command == "P" || command == "B") {
    for (size_t n = firstNumber; n <= lastNumber; ++n) {
      if (whole(n).find_first_of(" \t") != std::string::npos) return "numar cu spatii: " + whole(n);
    }
  }
  if (command == "V" || command == "S") {
    if (!WholeWithin(whole(3), 0, kMaxVatGroup)) return OutOfRange("grupa TVA " + whole(3));
    if (!Within(amount(4), 0, kMaxAmount)) return OutOfRange("pret " + whole(4));
    if (!Within(amount(5), 0.001, kMaxQuantity)) return OutOfRange("cantitate " + whole(5));
    if (amount(4) * amount(5) > kMaxAmount) return OutOfRange("valoare " + whole(4) + " x " + whole(5));
    if (command == "S") {
      return WholeWithin(whole(6), 0, kMaxVoidDepartment) ? std::string() : OutOfRange("departament " + whole(6));
    }
    if (!WholeWithin(whole(7), -2'147'483'647, 2'147'483'647)) return OutOfRange("tip ajustare " + whole(7));
    const bool percent = SaturatedInteger(whole(7)) == 0;
    if (!Within(amount(6), percent ? -kMaxPercent : -kMaxAmount, percent ? kMaxPercent : kMaxAmount))
      return OutOfRange((percent ? "procent " : "ajustare ") + whole(6));
    return WholeWithin(whole(8), 0, kMaxDepartment) ? std::string() : OutOfRange("departament " + whole(8));
  }
  if (command == "U") {
    if (!WholeWithin(whole(2), 0, 1)) return OutOfRange("tip ajustare " + whole(2));
    const bool percent = SaturatedInteger(whole(2)) == 1;
    if (!Within(amount(3), percent ? -kMaxPercent : -kMaxAmount, percent ? kMaxPercent : kMaxAmount))
      return OutOfRange((percent ? "procent " : "ajustare ") + whole(3));
    return WholeWithin(whole(4), 0, kMaxVatGroup) ? std::string() : OutOfRange("grupa TVA " + whole(4));
  }
  if (command == "P") {
    if (!WholeWithin(whole(2), 0, kMaxPaymentType)) return OutOfRange("tip plata " + whole(2));
    return Within(amount(3), 0, kMaxAmount) ? std::string() : OutOfRange("suma " + whole(3));
  }
  if (command == "B") {
    return WholeWithin(whole(3), 0, 999) ? std::string() : OutOfRange("tip cod de bare " + whole(3));
  }
  return {};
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
std::string CollapseBars(const std::string& line) {
  if (line.empty() || line.back() != '|') return line;
  std::string collapsed;
  collapsed.reserve(line.size());
  for (const char c : line) {
    if (c != '|' || collapsed.empty() || collapsed.back() != '|') collapsed += c;
  }
  collapsed.pop_back();
  return collapsed;
}

std::string RebuildMapped(const std::string& line, const Settings& settings) {
  std::vector<std::string> fields = Split(line, '|');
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

std::string ReceiptFault(const std::vector<std::string>& lines) {
  bool sells = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string fault = RangeFault(lines[i]);
    if (!fault.empty()) return "linia " + std::to_string(i + 1) + ": " + fault;
    sells = sells || SplitNativeLine(lines[i]).Command() == "V";
  }
  return sells ? std::string() : "bonul nu contine nicio vanzare";
}

std::string MapNativeLine(const std::string& line, const Settings& settings) {
  return CollapseBars(RebuildMapped(line, settings));
}

bool IsMapped(const std::vector<std::string>& lines) { return !lines.empty() && lines.back() == kMappedMarker; }

namespace {

// The mapped copy takes the file's place; a reader holding the file (its writer
// closing late, a virus scanner) only delays that. Never printed unmapped.
bool ReplaceWithMapped(Server& server, const std::string& path, const NativeText& text) {
  std::string mapped;
  for (const std::string& line : text.lines) mapped += MapNativeLine(line, server.settings) + "\r\n";
  mapped += std::string(kMappedMarker) + "\r\n";
  const platform::Path file = platform::PathOf(path);
  const platform::Path mappedFile = platform::PathOf(path + ".mapat");
  if (platform::WriteWholeFile(mappedFile, EncodeNativeText(mapped, text.encoding))) {
    // Replaced in one step: a server killed here leaves the file as it was or mapped.
    for (int attempt = 0; attempt < kReplaceAttempts; ++attempt) {
      if (platform::RenameReplacing(mappedFile, file)) return true;
      server.clock.SleepMs(kReplacePauseMs);
    }
  }
  platform::ForceDelete(mappedFile);
  server.log.WriteLog("Bon: " + path + " - codurile mapate nu pot fi scrise in fisier, se reia la urmatoarea scanare");
  return false;
}

}  // namespace

CheckedFile CheckAndMapFile(Server& server, const std::string& path) {
  const platform::Path file = platform::PathOf(path);
  CheckedFile checked;
  NativeText text;
  if (platform::FileSize(file) > 0 && platform::IsReleasedByWriter(file) && ReadNativeText(path, text)) {
    checked.kind = CheckNativeLines(text.lines);
    if (!IsMapped(text.lines)) {
      if (!ReplaceWithMapped(server, path, text)) return {Bad, true, {}};
      if (!ReadNativeText(path, text)) return {Bad, true, {}};
    }
    if (checked.kind == Normal || checked.kind == Buyer) {
      checked.fault = ReceiptFault(text.lines);
      if (!checked.fault.empty()) checked.kind = Bad;
    }
  }
  server.log.WriteLog("Bon: " + path + " - " + KindName(checked.kind));
  if (checked.kind == Bad) {
    if (!checked.fault.empty()) server.log.WriteLog("Bon: " + path + " - " + checked.fault);
    ShowTimedMessage(server, "Eroare", "Format fisier gresit\r\nRog verificati sintaxa", server.settings.MSGTIMEOUT, 0);
  }
  return checked;
}

}  // namespace zorvane
