// The script that replaces the server image after the server has ended: a batch file
// run by "cmd" on Windows, a POSIX shell script on Linux. The server writes it into
// its working folder, starts it hidden without waiting and ends.
#pragma once

#include <string>

#include "platform/paths.h"

namespace platform {

struct UpdateScript {
  std::string fileName;  // in the working folder
  std::string text;      // every line with its line end, single-byte
  std::string program;   // started with parameters, in the working folder
  std::string parameters;
};

UpdateScript SelfUpdateScript();

// Lets the script be run by name as well (the execute bits on Linux; nothing to do on Windows).
bool MakeExecutable(const Path& path);

}  // namespace platform
