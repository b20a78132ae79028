// Text conversions at the edge: in memory every text is UTF-8.
// "ANSI" is the system code page on Windows and Windows-1250 on Linux.
#pragma once

#include <string>
#include <string_view>

#include "platform/utf8.h"

namespace platform {

std::string AnsiToUtf8(std::string_view ansi);
// Characters the code page lacks are replaced; Romanian s/t with comma below
// become s/t with cedilla, which Windows-1250 has.
std::string Utf8ToAnsi(std::string_view utf8);
// Romanian S/s/T/t with comma below replaced by their cedilla forms (both sides use it
// before converting to ANSI).
std::string CommaBelowToCedilla(std::string_view utf8);

}  // namespace platform
