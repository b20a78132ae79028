// Starting programs, the command line and ending the process.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/paths.h"

namespace platform {

struct StartOptions {
  bool hidden = false;        // no console window (Windows)
  bool wait = false;          // wait for the program to end
  std::string workingFolder;  // empty: inherit ours
};

// Starts program with a parameter text split by the Windows rules. A program named
// without a folder is looked up in the folder of the running program first, then
// like the system does. exitCode receives the exit code when waiting.
bool StartProgram(const std::string& program, const std::string& parameters, const StartOptions& options,
                  int* exitCode = nullptr);

// Asks the shell to open a file with parameters (Windows ShellExecute "open"; on Linux
// the file is run as a program when it is executable). False when it fails.
bool ShellOpen(const std::string& file, const std::string& parameters);

// Splits a command-line text by the Windows rules (blanks separate; double quotes
// group and are removed; backslashes before a quote as the C runtime reads them).
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The program's own parameters (without the program name), UTF-8, split by the
// Windows rules on Windows (from the process's command line) and as given on Linux.
std::vector<std::string> ProgramParameters(int argc, char** argv);

// Ends the process at once with the exit code, without any clean-up.
[[noreturn]] void EndProcessNow(int exitCode);

}  // namespace platform
