// The log "log.log" in the working folder: one time-stamped ANSI line per event,
// rotated when it grows past 10 MiB.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace zorvane {

class Log {
 public:
  static constexpr std::int64_t kRotateSize = 10485760;

  Log(platform::Clock& clock, std::string path);

  // Appends "%yyyy.%mm.%dd %hh:%ii:%ss :> " + text + CR LF. Texts that are empty or
  // only blanks write nothing; the rotation test runs all the same. The HTTP interface
  // writes from its own threads: one line (and rotation) at a time.
  void WriteLog(std::string_view text);

  const std::string& path() const { return path_; }

 private:
  platform::Clock& clock_;
  std::string path_;
  std::mutex mutex_;
};

}  // namespace zorvane
