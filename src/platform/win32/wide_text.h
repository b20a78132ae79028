// UTF-8 <-> UTF-16 for the wide Windows functions. Only the win32 side includes it.
#pragma once

#include <string>
#include <string_view>

namespace platform::win32 {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

}  // namespace platform::win32
