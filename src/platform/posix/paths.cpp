/*
 * Path helpers for a POSIX file system, where '/' is the only separator and every folder text
 * these functions return ends with '/'.
 */
#include "platform/paths.h"

#include <unistd.h>

#include <climits>
#include <string>

namespace platform {

char PathSeparator() { return '/'; }

// For example "logs\a.txt" becomes "logs/a.txt".
std::string NativeSeparators(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c == '\\') c = '/';
  return result;
}

bool IsAbsolutePathText(std::string_view text) { return !text.empty() && text.front() == '/'; }

Path PathOf(std::string_view utf8) { return Path(std::string(utf8)); }

std::string Utf8Of(const Path& path) { return path.string(); }

namespace {
std::string WithSeparator(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}
}  // namespace

std::string CurrentFolderText() {
  char buffer[PATH_MAX];
  return WithSeparator(getcwd(buffer, sizeof buffer) ? buffer : ".");
}

std::string ProgramFolderText() {
  char buffer[PATH_MAX];
  // readlink adds no terminating null, so the returned length bounds the text, and a failure falls
  // back to the current folder.
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return CurrentFolderText();
  std::string image(buffer, static_cast<size_t>(length));
  // Cuts off the file name, so "/opt/z/zorvane" gives "/opt/z/".
  return WithSeparator(image.substr(0, image.rfind('/')));
}

}  // namespace platform
