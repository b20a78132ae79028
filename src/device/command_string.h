// Reading a command string such as "GetStatus", "Setup(3,115200,3,1000)",
// "Sub\Name('text' byref, 2 as double)" or "zfpType = 1" into the parts of one
// late-bound call.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/automation.h"

namespace zorvane {

inline constexpr std::size_t kMaxCallArguments = 20;

struct ParsedCommand {
  std::vector<std::string> path;  // object properties to walk before the call
  std::string member;
  bool assignment = false;  // "Name = value": arguments holds the one value
  std::vector<platform::Variant> arguments;
};

// False when the text is no valid command string; error then says why.
bool ParseCommandString(std::string_view command, ParsedCommand& parsed, std::string& error);

// A text as a quoted argument of a command string, the way every device operation
// writes one: between single quotes, each "$" as its escape "$0024" (so a text such as
// "REDUCERE $2500" is not read as an escape) and each "'" as "$0027" (so it does not
// end the text). The parser decodes both: the printer gets the text as given.
std::string QuotedText(std::string_view text);

}  // namespace zorvane
