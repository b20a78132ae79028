/*
 * Reads a file's last write time as a raw tick count, or -1 when it cannot be read.
 */
#include <filesystem>

#include "platform/files.h"

namespace platform {

std::int64_t LastWriteTicks(const Path& path) {
  std::error_code error;
  const std::filesystem::file_time_type time = std::filesystem::last_write_time(path, error);
  return error ? -1 : static_cast<std::int64_t>(time.time_since_epoch().count());
}

}  // namespace platform
