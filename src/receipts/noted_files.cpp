/*
 * Reads and writes the noted-files list: each line is split at its first "|" into the fingerprint
 * and the path, and entries whose file is gone are dropped; writing emits one
 * "<fingerprint>|<path>" line per entry.
 */
#include "receipts/noted_files.h"

#include "platform/files.h"
#include "receipts/native_text.h"

namespace zorvane {

NotedFiles ReadNotedFiles(const Server& server, const std::string& name) {
  NotedFiles files;
  std::string bytes;
  if (!platform::ReadWholeFile(platform::PathOf(server.InWorkingFolder(name)), bytes)) return files;
  for (const std::string& line : SplitNativeLines(bytes)) {
    const std::size_t bar = line.find('|');
    if (bar == std::string::npos) continue;
    const std::string path = line.substr(bar + 1);
    // A path listed twice keeps its last line's fingerprint.
    if (platform::FileExists(platform::PathOf(path))) files[path] = line.substr(0, bar);
  }
  return files;
}

bool WriteNotedFiles(const Server& server, const std::string& name, const NotedFiles& files) {
  const platform::Path list = platform::PathOf(server.InWorkingFolder(name));
  // An empty list succeeds once the file is removed or was already absent.
  if (files.empty()) return platform::ForceDelete(list) || !platform::FileExists(list);
  std::string text;
  for (const auto& [path, fingerprint] : files) text.append(fingerprint).append(1, '|').append(path).append("\r\n");
  return platform::ReplaceWholeFile(list, text);
}

}  // namespace zorvane
