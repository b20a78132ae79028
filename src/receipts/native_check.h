// The check and code mapping of a native receipt file before it reaches the
// printer: every line is checked, the file is classified, and the point-of-sale
// VAT and payment codes are rewritten as the device's own numbers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/server.h"
#include "server/settings.h"

namespace zorvane {

enum ReceiptKind : int {
  Bad = 0,
  Normal = 1,
  Buyer = 2,    // a receipt with a buyer line "C"
  Special = 3,  // a one-line special command
};

// A number as the check accepts it: commas read as points, blanks ignored, an
// optional leading sign, digits and at most one point (not a lone point).
bool IsNumber(std::string_view text);

// The kind decided by the lines of a file; each line's rule overwrites the kind
// left by the line before it.
ReceiptKind CheckNativeLines(const std::vector<std::string>& lines);

// Why the mapped lines of a receipt cannot be printed: a number out of what the printer
// takes ("linia 3: cantitate 99999999999 in afara limitelor") or nothing to sell;
// empty when they can.
std::string ReceiptFault(const std::vector<std::string>& lines);

// The last line of a file once its codes are mapped: a retried file is never mapped
// twice (a second pass would map mapped codes again and pad the names once more).
inline constexpr const char* kMappedMarker = ";mapat";
bool IsMapped(const std::vector<std::string>& lines);

// One line with the device's VAT group and payment type numbers, empty fields of a
// line ending with "|" dropped.
std::string MapNativeLine(const std::string& line, const Settings& settings);

struct CheckedFile {
  ReceiptKind kind = Bad;
  bool waiting = false;  // the mapped copy could not replace the file: nothing to print yet
  std::string fault;     // why a receipt is Bad beyond its syntax
};

// Checks, classifies and rewrites the file in place once (keeping its encoding), logs
// its kind and, for kind Bad, tells the operator to check the syntax. A file that
// is empty or still held by its writer is Bad and left untouched. The caller moves
// a Bad file to the bad folder; a waiting one stays for the next scan.
CheckedFile CheckAndMapFile(Server& server, const std::string& path);

}  // namespace zorvane
