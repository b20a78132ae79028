// The user's number format, read without changing the process locale.
#pragma once

#include <string>

namespace platform {

// The decimal separator of the user's number format ("." or "," for a Romanian
// user). Windows: the user's regional settings. Linux: LC_NUMERIC of the
// environment (LC_ALL, LC_NUMERIC, LANG); "." when that locale is not installed.
std::string UserDecimalSeparator();

}  // namespace platform
