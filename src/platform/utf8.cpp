/*
 * Validates, repairs, counts and cuts UTF-8 text by character. SequenceLength is the one strict
 * decoder: IsValidUtf8 walks the text with it, and ValidUtf8 uses it to replace each bad byte with
 * U+FFFD. The counting and cutting helpers do not validate. They treat every byte that is not
 * 10xxxxxx as the start of a character, so they agree with one another on any input.
 * CommaBelowToCedilla rewrites the comma-below letters byte by byte.
 */
#include "platform/utf8.h"

#include "platform/codepage.h"

namespace platform {

namespace {

// A continuation byte has the bit pattern 10xxxxxx.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Length of the valid UTF-8 sequence that starts at bytes[i]; 0 when none starts there
// (a stray continuation byte, a cut or overlong sequence, a surrogate, beyond U+10FFFF).
std::size_t SequenceLength(std::string_view bytes, std::size_t i) {
  const auto lead = static_cast<unsigned char>(bytes[i]);
  std::size_t length;
  unsigned minimum;
  unsigned codePoint;
  if (lead < 0x80) {
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, minimum = 0x80, codePoint = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, minimum = 0x800, codePoint = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, minimum = 0x10000, codePoint = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut short by the end of the text starts nothing.
  if (i + length > bytes.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if (!IsContinuationByte(bytes[i + k])) return 0;
    codePoint = (codePoint << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
  }
  // E0 80 80 decodes to 0, below the three-byte minimum 0x800, so the overlong form is refused; ED
  // A0 80 decodes to 0xD800, a surrogate; F4 90 80 80 decodes to 0x110000, beyond the range.
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t i = 0, length; i < bytes.size(); i += length) {
    length = SequenceLength(bytes, i);
    if (length == 0) return false;
  }
  return true;
}

std::string ValidUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string valid;
  valid.reserve(bytes.size() + 8);
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = SequenceLength(bytes, i);
    if (length == 0) {
      // U+FFFD is three bytes, one per bad input byte, so the result can grow; only the byte at i
      // is replaced, and the scan restarts at the next byte.
      valid += "\xEF\xBF\xBD";
      ++i;
    } else {
      valid.append(bytes.substr(i, length));
      i += length;
    }
  }
  return valid;
}

std::size_t CharacterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (char c : utf8)
    if (!IsContinuationByte(c)) ++count;
  return count;
}

std::string FirstCharacters(std::string_view utf8, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (IsContinuationByte(utf8[i])) continue;
    // FirstCharacters("aé", 1) on 61 C3 A9: 'a' makes seen 1, then C3 starts a second character
    // with seen == count, so "a" is returned; with count 2 the loop ends and the whole text comes
    // back.
    if (seen == count) return std::string(utf8.substr(0, i));
    ++seen;
  }
  return std::string(utf8);
}

std::vector<std::string_view> Characters(std::string_view utf8) {
  // As CharacterCount counts: stray continuation bytes stay with the character before
  // them (the first one, at the start).
  std::vector<std::string_view> characters;
  std::size_t start = 0;
  bool any = false;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (IsContinuationByte(utf8[i])) continue;
    // A character is pushed only when the next one starts, so for "\x80a" nothing is pushed at 'a'
    // and the result is the single element "\x80a".
    if (any) characters.push_back(utf8.substr(start, i - start));
    if (any) start = i;
    any = true;
  }
  if (any) characters.push_back(utf8.substr(start));
  return characters;
}

std::string PaddedOrCut(std::string_view utf8, std::size_t width) {
  std::string fitted = FirstCharacters(utf8, width);
  // The subtraction cannot wrap, because FirstCharacters keeps at most width characters as
  // CharacterCount counts them.
  fitted.append(width - CharacterCount(fitted), ' ');
  return fitted;
}

void AppendUtf8(std::string& out, std::uint32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

std::string CommaBelowToCedilla(std::string_view utf8) {
  // U+0218..U+021B (S, s, T, t with comma below) -> U+015E, U+015F, U+0162, U+0163.
  std::string result;
  result.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // All four letters share the lead byte C8 and differ in the second byte. Any other pair
    // starting with C8 is copied unchanged, one byte per pass.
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
