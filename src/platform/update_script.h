// The script that replaces the server image after the server has ended: a batch file
// run by the system's cmd on Windows, a POSIX shell script on Linux. The server writes
// it into its working folder, starts it hidden without waiting and ends.
#pragma once

#include <string>
#include <string_view>

#include "platform/paths.h"

namespace platform {

struct UpdateScript {
  std::string fileName;  // in the working folder
  std::string text;      // every line with its line end, single-byte
  std::string program;   // the system shell by its full path, started in the working folder
  std::string parameters;
};

UpdateScript SelfUpdateScript();

// Whether an update image's bytes are a whole program of the kind the script swaps in
// (PE on Windows, ELF on Linux; program_image.h).
bool IsWholeProgramImage(std::string_view bytes);

// Lets the script be run by name as well (the execute bits on Linux; nothing to do on Windows).
bool MakeExecutable(const Path& path);

}  // namespace platform
