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

// Parameters joined by blanks into a parameter text that SplitCommandLine, the
// Windows C runtime and CommandLineToArgvW split back into the same parameters: each
// one quoted, an embedded quote written \", and backslashes before a quote or before
// the closing quote doubled (so "C:\pos\" does not swallow its closing quote).
std::string QuoteParameters(const std::vector<std::string>& parameters);

// The system's command interpreter by its full path, never by a bare name that a
// program planted in our folder or the working folder could answer to. Windows:
// %ComSpec% when it names an existing file by a full path, else cmd.exe in the system
// folder. Linux: /bin/sh.
std::string SystemShell();

// The program's own parameters (without the program name), UTF-8, split by the
// Windows rules on Windows (from the process's command line) and as given on Linux.
std::vector<std::string> ProgramParameters(int argc, char** argv);

// Ends the process at once with the exit code, without any clean-up.
[[noreturn]] void EndProcessNow(int exitCode);

}  // namespace platform
