// One line of a native receipt file taken apart: its fields and the numbers in them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorvane {

// An amount, price or quantity as point-of-sale programs write it: "12.5", "12,5" and
// "12;5" are the same; at most three decimals count (1.23456 is 1.234); of several
// separators the last of ".", ",", ";" decides (1.234,5 is 1.5). The value is exact to
// the three decimals read, so 1000000.01 stays 1000000.01.
double ParseAmount(std::string_view text);

// The fields of a receipt line split at "|", apostrophes turned into blanks first
// (the printer commands quote their texts with apostrophes). Field 1 is fields[0].
struct NativeLine {
  std::vector<std::string> fields;

  // The command: field 1 upper-cased, leading blanks kept.
  std::string Command() const;
  // Field n (from 1); empty when the line has fewer.
  const std::string& Text(std::size_t n) const;
  double Amount(std::size_t n) const { return ParseAmount(Text(n)); }
  // The whole number field n starts with; 0 when it starts with none.
  int Integer(std::size_t n) const;
};

NativeLine SplitNativeLine(std::string_view line);

// Empty lines and lines starting with ";" or "#" carry nothing.
bool IsCommentOrEmpty(std::string_view line);

}  // namespace zorvane
