#include "platform/codepage.h"

#include <iconv.h>

#include <cerrno>

namespace platform {

namespace {

// One converter per direction and thread, opened at its first use and kept: opening
// one costs more than converting a line. Each conversion starts from its initial state.
class Converter {
 public:
  Converter(const char* to, const char* from) : from_(from), handle_(iconv_open(to, from)) {}
  ~Converter() {
    if (Opened()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // A byte sequence the target cannot hold becomes "?" and the conversion goes on
  // after it, the way Windows replaces what a code page lacks.
  std::string Convert(std::string_view input) {
    if (!Opened()) return std::string(input);
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    std::string output;
    output.reserve(input.size() + input.size() / 2);
    char buffer[4096];
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    while (inLeft > 0) {
      char* out = buffer;
      size_t outLeft = sizeof buffer;
      const size_t result = iconv(handle_, &in, &inLeft, &out, &outLeft);
      output.append(buffer, static_cast<size_t>(out - buffer));
      if (result == static_cast<size_t>(-1)) {
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: skip one character of the input and mark it.
        output += '?';
        size_t skip = 1;
        const auto lead = static_cast<unsigned char>(*in);
        if (from_ == "UTF-8" && lead >= 0xC0) skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (skip > inLeft) skip = inLeft;
        in += skip;
        inLeft -= skip;
      }
    }
    return output;
  }

 private:
  bool Opened() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  std::string_view from_;
  iconv_t handle_;
};

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) {
  thread_local Converter converter("UTF-8", "WINDOWS-1250");
  return converter.Convert(ansi);
}

std::string Utf8ToAnsi(std::string_view utf8) {
  thread_local Converter converter("WINDOWS-1250", "UTF-8");
  return converter.Convert(CommaBelowToCedilla(utf8));
}

}  // namespace platform
