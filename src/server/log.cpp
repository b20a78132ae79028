#include "server/log.h"

#include <utility>

#include "platform/codepage.h"
#include "platform/files.h"
#include "server/text.h"

namespace zorvane {

Log::Log(platform::Clock& clock, std::string path) : clock_(clock), path_(std::move(path)) {}

void Log::WriteLog(std::string_view text) {
  const std::lock_guard lock(mutex_);
  const platform::LocalTime now = clock_.Now();
  const platform::Path file = platform::PathOf(path_);

  // Rotation happens between lines; a rename that fails (a reader holds the file)
  // lets the big log grow on until a later line succeeds.
  if (platform::FileSize(file) > kRotateSize) {
    platform::RenameFile(file, platform::PathOf(path_ + platform::FormatTime(now, "[%yyyy%mm%dd%hh%ii%ss]") + ".txt"));
  }

  if (Trim(text).empty()) return;

  std::string line = platform::FormatTime(now, "%yyyy.%mm.%dd %hh:%ii:%ss :> ");
  line.append(text).append("\r\n");
  // A log that cannot be opened loses the line; the server goes on.
  platform::AppendToFile(file, platform::Utf8ToAnsi(line));
}

}  // namespace zorvane
