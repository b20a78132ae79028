#include "platform/codepage.h"

namespace platform {

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    size_t length;
    unsigned minimum;
    unsigned codePoint;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, minimum = 0x80, codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, minimum = 0x800, codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
      return false;
    }
    if (i + length > bytes.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

}  // namespace platform

namespace platform {

std::string CommaBelowToCedilla(std::string_view utf8) {
  // U+0218..U+021B (S, s, T, t with comma below) -> U+015E, U+015F, U+0162, U+0163.
  std::string result;
  result.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c == 0xC8 && i + 1 < utf8.size()) {
      const auto next = static_cast<unsigned char>(utf8[i + 1]);
      const char* cedilla = next == 0x98   ? "\xC5\x9E"
                            : next == 0x99 ? "\xC5\x9F"
                            : next == 0x9A ? "\xC5\xA2"
                            : next == 0x9B ? "\xC5\xA3"
                                           : nullptr;
      if (cedilla) {
        result += cedilla;
        ++i;
        continue;
      }
    }
    result += static_cast<char>(c);
  }
  return result;
}

}  // namespace platform
