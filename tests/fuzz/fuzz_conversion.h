// Properties every converter's result holds, whatever its input: the command files hold
// one known command each, and every text is one line of valid UTF-8.
#pragma once

#include <string>

#include "converters/native_conversion.h"
#include "fuzz_check.h"
#include "platform/utf8.h"
#include "receipts/native_line.h"

inline bool OneLine(const std::string& text) {
  return text.find_first_of("\r\n") == std::string::npos && platform::IsValidUtf8(text);
}

inline void CheckCommandsAndDropped(const zorvane::NativeConversion& conversion) {
  for (const zorvane::CommandFile& command : conversion.commands) {
    FUZZ_CHECK(OneLine(command.line));
    FUZZ_CHECK(command.line == "Z" || command.line == "X" || command.line.starts_with("+|") ||
               command.line.starts_with("-|"));
    FUZZ_CHECK(command.line.size() < 2 || zorvane::SplitNativeLine(command.line).fields.size() == 2);
  }
  for (const std::string& dropped : conversion.dropped) FUZZ_CHECK(platform::IsValidUtf8(dropped));
}
