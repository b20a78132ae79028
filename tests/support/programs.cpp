/*
 * Helpers for running the programs under test: platform detection from the path separator, copying
 * a built program into a folder, bounded polling, and running the virtual printer tool with its
 * output captured in a file.
 */
#include "support/programs.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/test_folder.h"

namespace testing_support {

bool OnWindows() { return platform::PathSeparator() == '\\'; }

std::string Executable(const std::string& name) { return OnWindows() ? name + ".exe" : name; }

bool CopyProgram(const std::string& binName, const std::string& folder, const std::string& as) {
  return platform::CopyFileTo(platform::PathOf(testing_support::ProgramPath(binName)), platform::PathOf(folder + as),
                              true);
}

bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
  platform::Clock& clock = platform::SystemClock();
  const auto start = clock.MonotonicMs();
  // Polls every 20 ms while the time lasts and checks once more at the end, so a zero or negative
  // time still evaluates the condition once.
  while (clock.MonotonicMs() - start < milliseconds) {
    if (condition()) return true;
    clock.SleepMs(20);
  }
  return condition();
}

std::string PrinterTool(const std::string& folder, const std::vector<std::string>& command) {
  const std::string output = folder + "vprinter.out";
  std::vector<std::string> parameters = {"--folder", folder + "vprinter", "--output", output};
  parameters.insert(parameters.end(), command.begin(), command.end());
  // The old output is removed first, so a failed run cannot leave the previous command's text
  // behind to be read.
  platform::ForceDelete(platform::PathOf(output));
  const int exitCode = RunAndWait(ProgramPath(Executable("vprinter")), parameters, folder);
  std::string text;
  platform::ReadWholeFile(platform::PathOf(output), text);
  if (exitCode == 0) return text;
  // Fails every check on the output, and says why.
  std::string failure("<vprinter");
  for (const std::string& part : command) failure.append(1, ' ').append(part);
  return failure.append(" ended with exit code ").append(std::to_string(exitCode)).append(": ").append(text).append(">");
}

}  // namespace testing_support
