#include "platform/update_script.h"

#include <sys/stat.h>

#include "platform/process.h"
#include "platform/program_image.h"

namespace platform {

// The same steps as the Windows batch file. The launcher is started in a session of its
// own so that the new server outlives the script and whatever started the old server.
UpdateScript SelfUpdateScript() {
  return UpdateScript{
      "update.sh",
      "#!/bin/sh\n"
      "sleep 2\n"
      "rm -f zorvane.dat\n"
      "mv zorvaneupdate.dat zorvane.dat\n"
      "sleep 2\n"
      "if command -v setsid >/dev/null 2>&1; then\n"
      "  setsid ./zorvane </dev/null >/dev/null 2>&1 &\n"
      "else\n"
      "  nohup ./zorvane </dev/null >/dev/null 2>&1 &\n"
      "fi\n"
      "sleep 2\n"
      "rm -f update.sh\n",
      SystemShell(),
      "update.sh",
  };
}

bool IsWholeProgramImage(std::string_view bytes) { return IsWholeElfImage(bytes); }

bool MakeExecutable(const Path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  return ::chmod(path.c_str(), info.st_mode | S_IXUSR | S_IXGRP | S_IXOTH) == 0;
}

}  // namespace platform
