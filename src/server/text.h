// Small text helpers shared by the server's parsers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane {

// Trims blanks (spaces and tabs) at both ends.
std::string Trim(std::string_view text);

// The parts of text between separators: n separators give n + 1 parts, empty ones too.
std::vector<std::string> Split(std::string_view text, char separator);
// ASCII upper case; other bytes unchanged.
std::string Upper(std::string_view text);
// The number a text starts with (optionally signed decimal digits, after leading
// blanks), read as a 64-bit integer and kept in 32 bits; no number gives 0.
std::int32_t IntegerValue(std::string_view text);
// The same number without wrapping: beyond 18 digits it stays at +/-10^18, far
// outside every range a check accepts.
std::int64_t SaturatedInteger(std::string_view text);
// The decimal number a text starts with ("." as separator, optionally signed, after
// leading blanks), the same in every locale; no number gives 0.
double RealValue(std::string_view text);
// The number in decimal with at least width digits, zeros in front ("%0*d"): 42 with 4
// gives "0042"; a negative number keeps its sign in front of the zeros.
std::string ZeroPadded(std::int64_t value, int width);

// The 32-bit FNV-1a hash of the text's bytes: short fingerprints of an installation.
std::uint32_t Fnv1a(std::string_view text);
// The 64-bit FNV-1a hash: names of files that stand for longer texts.
std::uint64_t Fnv1a64(std::string_view text);
// The same as 16 lower-case hexadecimal digits.
std::string Fnv1a64Hex(std::string_view text);

// Every doubled backslash replaced by a single one, left to right.
std::string CollapseDoubledBackslashes(std::string_view text);
// Every occurrence of from replaced by to.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace zorvane
