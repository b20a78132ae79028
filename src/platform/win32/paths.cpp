/*
 * Converts between UTF-8 text and the wide paths Windows functions take, and reports the current
 * folder and the program's folder as UTF-8 text ending in a backslash.
 */
#include "platform/paths.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace platform {

namespace {

// Adds a backslash unless the folder is empty or already ends in a separator: "" stays "", and
// "C:\x" gives "C:\x\".
std::string WithSeparator(std::wstring folder) {
  if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
  return win32::Utf8(folder);
}

}  // namespace

char PathSeparator() { return '\\'; }

std::string NativeSeparators(std::string_view text) { return std::string(text); }

bool IsAbsolutePathText(std::string_view text) { return text.find(':') != std::string_view::npos; }

Path PathOf(std::string_view utf8) { return Path(win32::Wide(utf8)); }

std::string Utf8Of(const Path& path) { return win32::Utf8(path.native()); }

std::string CurrentFolderText() {
  // The first call gives the size with its terminator; the second gives the length without it, so
  // the resize drops the terminator.
  const DWORD length = GetCurrentDirectoryW(0, nullptr);
  std::wstring folder(length, L'\0');
  folder.resize(GetCurrentDirectoryW(length, folder.data()));
  return WithSeparator(folder);
}

std::string ProgramFolderText() {
  std::wstring image(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, image.data(), static_cast<DWORD>(image.size()));
    // A length equal to the buffer size means the name was cut short, so the buffer doubles and
    // the call is tried again.
    if (length < image.size()) {
      image.resize(length);
      break;
    }
    image.resize(image.size() * 2);  // truncated: a longer path than MAX_PATH
  }
  // With no separator the folder is empty, and WithSeparator leaves it empty.
  const size_t slash = image.find_last_of(L"\\/");
  return WithSeparator(slash == std::wstring::npos ? std::wstring() : image.substr(0, slash));
}

}  // namespace platform
