// The files a fresh installation gets: the commented "Zorvane.ini" and the two
// map files, all entries commented out.
#pragma once

#include <string>
#include <string_view>

#include "platform/paths.h"

namespace zorvane {

// Whole file texts, UTF-8, every line ended by CR LF.
std::string ConfigurationTemplate();
std::string PayMapTemplate();
std::string VatMapTemplate();

// Writes text to the file when it is missing or empty; an existing non-empty file is left alone.
void WriteWhenMissingOrEmpty(const platform::Path& path, std::string_view text);

}  // namespace zorvane
