// The ROMPOS folder (ROMPOS, masks ROMPOSFILE): point-of-sale programs written for a
// ROMPOS cash register drop one text file per receipt there, fields separated by TAB.
// A line starting with the BEL character (code 7) sells or voids an item, any other
// line carries payment pairs. Each file becomes a native receipt file "[ROMPOS]<name>"
// in SERVERDIR and is archived into ROMPOS's Backup; the point-of-sale program gets no
// answer.
#pragma once

#include <string>
#include <vector>

#include "converters/native_conversion.h"
#include "server/server.h"

namespace zorvane {

// Converts the lines of one file (UTF-8) into the lines of a native receipt, the
// closing "P|0|0" last.
NativeConversion ConvertRomposLines(const std::vector<std::string>& lines);

// Converts the file at path completely, or leaves it for a later pass (logged once)
// while its native file of the same name still waits to be printed.
void ConvertRomposFile(Server& server, const std::string& path);

}  // namespace zorvane
