/*
 * Reads a native file's bytes, works out whether they are UTF-8 (with or without a byte-order
 * mark) or ANSI, and turns them into UTF-8 lines. The caller keeps the detected encoding in
 * NativeText so EncodeNativeText can later write changed lines back in the same form.
 */
#include "receipts/native_text.h"

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace zorvane {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool HasNonAscii(std::string_view bytes) {
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

}  // namespace

NativeEncoding DetectNativeEncoding(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) return NativeEncoding::Utf8WithBom;
  // Plain ASCII is valid UTF-8 too, so it is classed ANSI, which decodes to the same text.
  if (HasNonAscii(bytes) && platform::IsValidUtf8(bytes)) return NativeEncoding::Utf8;
  return NativeEncoding::Ansi;
}

std::string DecodeNativeText(std::string_view bytes, NativeEncoding encoding) {
  switch (encoding) {
    case NativeEncoding::Utf8WithBom:
      if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
      return std::string(bytes);
    case NativeEncoding::Utf8:
      return std::string(bytes);
    case NativeEncoding::Ansi:
      break;
  }
  // ANSI falls out of the switch to the code-page conversion.
  return platform::AnsiToUtf8(bytes);
}

std::string EncodeNativeText(std::string_view utf8, NativeEncoding encoding) {
  switch (encoding) {
    case NativeEncoding::Utf8WithBom:
      return std::string(kByteOrderMark) + std::string(utf8);
    case NativeEncoding::Utf8:
      return std::string(utf8);
    case NativeEncoding::Ansi:
      break;
  }
  return platform::Utf8ToAnsi(utf8);
}

std::vector<std::string> SplitNativeLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
    // A CR directly followed by LF ends one line only, so "a\r\n\r\nb" gives "a", "" and "b".
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

bool ReadNativeText(const std::string& path, NativeText& text) {
  std::string bytes;
  if (!platform::ReadWholeFile(platform::PathOf(path), bytes)) return false;
  text.encoding = DetectNativeEncoding(bytes);
  text.lines = SplitNativeLines(DecodeNativeText(bytes, text.encoding));
  return true;
}

}  // namespace zorvane
