/*
 * Writes path plus ".tmp" first and renames it over path only after that whole write succeeded.
 */
#include "platform/files.h"

namespace platform {

bool ReplaceWholeFile(const Path& path, std::string_view bytes) {
  Path temporary = path;
  temporary += ".tmp";
  return WriteWholeFile(temporary, bytes) && RenameReplacing(temporary, path);
}

}  // namespace platform
