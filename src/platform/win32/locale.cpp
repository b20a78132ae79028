/*
 * Reads the user's decimal separator; a result of 1 or less (only the null, or failure) gives ".".
 */
#include "platform/locale.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace platform {

std::string UserDecimalSeparator() {
  wchar_t buffer[8] = {};
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 8) <= 1) return ".";
  return win32::Utf8(buffer);
}

}  // namespace platform
