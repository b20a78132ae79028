/*
 * Turns the program's parameters into one CommandLine: a non-empty first parameter picks the
 * action, case-insensitively, and the second's integer value is kept as the number whatever the
 * action.
 */
#include "app/command_line.h"

#include "server/text.h"

namespace zorvane {

CommandLine ParseCommandLine(const std::vector<std::string>& parameters) {
  CommandLine command;
  // An empty first parameter leaves Interactive even when a second one follows.
  if (parameters.empty() || parameters[0].empty()) return command;
  if (parameters.size() > 1) command.number = IntegerValue(parameters[1]);

  const std::string name = Upper(parameters[0]);
  if (name == "Z") {
    command.action = CommandAction::DailyReportZ;
  } else if (name == "X") {
    command.action = CommandAction::DailyReportX;
  } else if (name == "C") {
    command.action = CommandAction::ReceiptCopy;
  } else if (name == "D") {
    command.action = CommandAction::Diagnostic;
  } else {
    command.action = CommandAction::NativeFile;
    command.file = parameters[0];
  }
  return command;
}

}  // namespace zorvane
