// Whether a file's bytes hold a whole program image, so that a server image still
// being copied (cut short) is never swapped in for the running one. Portable: the
// system's own kind is chosen by the update script's side (update_script.h).
#pragma once

#include <string_view>

namespace platform {

// PE: "MZ", the header offset inside the file, "PE\0\0", the section table inside the
// file, the file at least as long as the end of the last section's raw data, and the
// symbol and string tables inside it when there are any. ELF: the identification, the
// program and section header tables inside the file, and every segment's and section's
// file data too.
bool IsWholePeImage(std::string_view bytes);
bool IsWholeElfImage(std::string_view bytes);

}  // namespace platform
