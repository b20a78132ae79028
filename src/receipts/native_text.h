// The text of a native receipt file. Point-of-sale programs write these files in
// the ANSI code page, newer ones in UTF-8; the text is held as UTF-8 in memory and
// written back in the encoding it came in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorvane {

enum class NativeEncoding {
  Ansi,
  Utf8,
  Utf8WithBom,
};

// UTF-8 when the bytes start with a byte-order mark, or are valid UTF-8 and hold
// non-ASCII bytes; ANSI otherwise (plain ASCII reads the same either way).
NativeEncoding DetectNativeEncoding(std::string_view bytes);

// The file's bytes as UTF-8 text (a byte-order mark dropped).
std::string DecodeNativeText(std::string_view bytes, NativeEncoding encoding);
// UTF-8 text back into the file's encoding (a byte-order mark restored).
std::string EncodeNativeText(std::string_view utf8, NativeEncoding encoding);

// Lines end with CR LF, LF or a lone CR; a last line without an end counts, an end
// after the last line does not start another one.
std::vector<std::string> SplitNativeLines(std::string_view text);

struct NativeText {
  NativeEncoding encoding = NativeEncoding::Ansi;
  std::vector<std::string> lines;  // UTF-8
};

// Reads a whole native file with shared access; false when it cannot be opened.
bool ReadNativeText(const std::string& path, NativeText& text);

}  // namespace zorvane
