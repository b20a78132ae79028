#include "platform/update_script.h"

#include "platform/process.h"
#include "platform/program_image.h"

namespace platform {

// Each "ping -n 3" to the local host pauses about two seconds: first for the server to
// end and release its image, then before the launcher starts the new image, and last
// before the script deletes itself.
UpdateScript SelfUpdateScript() {
  return UpdateScript{
      "update.cmd",
      "@echo off\r\n"
      "@ping -n 3 localhost > nul\r\n"
      "@del /Q /F zorvane.dat\r\n"
      "@ren zorvaneupdate.dat zorvane.dat\r\n"
      "@ping -n 3 localhost > nul\r\n"
      "@zorvane.exe\r\n"
      "@ping -n 3 localhost > nul\r\n"
      "@del /Q /F update.cmd\r\n",
      SystemShell(),
      "/c update.cmd",
  };
}

bool IsWholeProgramImage(std::string_view bytes) { return IsWholePeImage(bytes); }

bool MakeExecutable(const Path&) { return true; }

}  // namespace platform
