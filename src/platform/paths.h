// Paths and path texts. Settings and the log hold paths as UTF-8 texts built the
// way the system always built them (folder + separator + name); the file functions
// take std::filesystem::path. These helpers convert between the two.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

using Path = std::filesystem::path;

// The separator of path texts: "\" on Windows, "/" on Linux.
char PathSeparator();

// A configured path text in native form: on Linux every "\" becomes "/".
std::string NativeSeparators(std::string_view text);

// True when a path text is absolute: holds ":" on Windows, starts with "/" on Linux.
bool IsAbsolutePathText(std::string_view text);

// The name in a path text: what follows its last separator (all of it without one).
inline std::string FileNameOf(std::string_view text) {
  const std::size_t separator = text.find_last_of(PathSeparator());
  return std::string(separator == std::string_view::npos ? text : text.substr(separator + 1));
}

// UTF-8 text <-> path, without any code-page guessing.
Path PathOf(std::string_view utf8);
std::string Utf8Of(const Path& path);

// The process's current folder, as a text ending with the separator.
std::string CurrentFolderText();

// The folder of the running program image, as a text ending with the separator.
std::string ProgramFolderText();

}  // namespace platform
