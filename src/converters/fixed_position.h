// The Tremol folder (TREMOL, masks TREMOLFILE) and the FprWin folders (FPRWIN and
// FPRWIN1 to FPRWIN5, masks FPRWINFILE): point-of-sale programs written for Karat, Zeka
// and FprWin drivers drop fixed-position receipt files there, headed "KARAT", "ZEKA" or
// "TREMOL". Each becomes a native receipt file "[TREMOL]<name><counter>.<extension>" in
// SERVERDIR, with cash in and out as separate native command files. A FprWin file also
// keeps the FprWin answer (FPRWINRASPUNS) with the next receipt number. A file that is
// not such a file, or has a line whose positions cannot be read, goes to SERVERDIR's
// bad folder unprinted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "converters/native_conversion.h"
#include "server/server.h"

namespace zorvane {

struct FixedConversion : NativeConversion {
  // Not empty: the header or a line that cannot be read, and why; nothing is printed.
  std::string unreadable;
};

// Converts the lines of one file, its header first. Texts are UTF-8; positions are
// counted in characters. noMap is NOMAPFPRWIN.
FixedConversion ConvertFixedLines(const std::vector<std::string>& lines, bool noMap);

// The reordering of a Karat file that holds "CUI:" anywhere but at its very start:
// "KARAT", the lines holding "CUI:", every other line after the first that does not
// hold "KARAT", and "END KARAT". A file in that order already, and a file without a
// known header, stay as they are (false).
bool KaratBuyerLinesFirst(const std::string& text, std::vector<std::string>& lines);

// A cash command file: SERVERDIR + the input's name + stamp + "-" + counter + ".txt".
std::string FixedCommandFileName(const Server& server, const std::string& input, const CommandFile& command,
                                 const std::string& stamp, std::int64_t counter);

// Converts the file at path completely: mode 1 for the Tremol folder, 5 for the FprWin
// folders. Returns the native receipt's path, empty when none was queued (the file
// waits for a later pass, went to bad, or was converted and kept before).
std::string ConvertFixedFile(Server& server, const std::string& path, int mode);

}  // namespace zorvane
