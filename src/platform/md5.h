#pragma once

#include <string>

#include "platform/paths.h"

namespace platform {

// MD5 of a file's whole content as 32 upper-case hex digits; empty when the file
// is missing or unreadable.
std::string Md5OfFile(const Path& path);

}  // namespace platform
