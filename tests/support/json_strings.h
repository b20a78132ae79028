// A strict reader of JSON texts for checking what programs write: grammar, escapes
// and UTF-8 as RFC 8259 has them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// Every string of the JSON text, keys and values, decoded to UTF-8, in the order they
// stand; nothing when the text is not valid JSON or not valid UTF-8.
std::optional<std::vector<std::string>> JsonStrings(std::string_view json);

}  // namespace testing_support
