// UTF-8 text counted in characters. Printers, displays and fixed-width fields count
// positions, and in the printer's single-byte code page one character (a Romanian
// letter, the acute accent) is one position: widths here count characters, and a
// cut never splits one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

bool IsValidUtf8(std::string_view bytes);
// The text with every byte that starts no valid UTF-8 sequence replaced by U+FFFD,
// so that what is kept or written out is always valid.
std::string ValidUtf8(std::string_view bytes);
std::size_t CharacterCount(std::string_view utf8);
// At most count characters from the start.
std::string FirstCharacters(std::string_view utf8, std::size_t count);
// The characters of a text, each with its bytes, for reading fixed positions.
std::vector<std::string_view> Characters(std::string_view utf8);
// Cut, or padded on the right with blanks, to exactly width characters.
std::string PaddedOrCut(std::string_view utf8, std::size_t width);
// Appends the UTF-8 bytes of a code point (below U+110000).
void AppendUtf8(std::string& out, std::uint32_t codePoint);

}  // namespace platform
