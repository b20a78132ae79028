#include "platform/codepage.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace platform {

std::string AnsiToUtf8(std::string_view ansi) {
  if (ansi.empty()) return {};
  const int size = static_cast<int>(ansi.size());
  const int length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, wide.data(), length);
  return win32::Utf8(wide);
}

std::string Utf8ToAnsi(std::string_view utf8) {
  const std::wstring wide = win32::Wide(CommaBelowToCedilla(utf8));
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // Without flags the system falls back to a similar letter, or to "?", for what
  // the code page lacks.
  const int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), size, ansi.data(), length, nullptr, nullptr);
  return ansi;
}

}  // namespace platform
