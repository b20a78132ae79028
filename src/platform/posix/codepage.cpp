#include "platform/codepage.h"

#include <iconv.h>

#include <cerrno>

namespace platform {

namespace {

// Converts with iconv; a byte sequence the target cannot hold becomes "?" and the
// conversion goes on after it, the way Windows replaces what a code page lacks.
std::string Convert(const char* to, const char* from, std::string_view input) {
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::string(input);
  std::string output;
  char buffer[4096];
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  while (inLeft > 0) {
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    const size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    output.append(buffer, static_cast<size_t>(out - buffer));
    if (result == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: skip one character of the input and mark it.
      output += '?';
      size_t skip = 1;
      const auto lead = static_cast<unsigned char>(*in);
      if (std::string_view(from) == "UTF-8" && lead >= 0xC0) skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      if (skip > inLeft) skip = inLeft;
      in += skip;
      inLeft -= skip;
    }
  }
  iconv_close(converter);
  return output;
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) { return Convert("UTF-8", "WINDOWS-1250", ansi); }

std::string Utf8ToAnsi(std::string_view utf8) { return Convert("WINDOWS-1250", "UTF-8", CommaBelowToCedilla(utf8)); }

}  // namespace platform
