// The server's command line: parameter 1 names one action (case is ignored),
// parameter 2 carries its number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorvane {

enum class CommandAction {
  Interactive,   // no parameter 1, or an empty one
  DailyReportZ,  // "Z"
  DailyReportX,  // "X"
  ReceiptCopy,   // "C": number = receipt number, 0 = the last one
  Diagnostic,    // "D"
  NativeFile,    // anything else: file = parameter 1, number = print type
};

struct CommandLine {
  CommandAction action = CommandAction::Interactive;
  std::string file;         // NativeFile only, as given (a relative path is taken from the working folder)
  std::int32_t number = 0;  // integer value of parameter 2, 0 when absent
};

CommandLine ParseCommandLine(const std::vector<std::string>& parameters);

}  // namespace zorvane
