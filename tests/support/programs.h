// The project's programs copied into test folders,
// and waiting on real time for what another process does.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

bool OnWindows();
// A program's file name on this system: "zorvane" gives "zorvane.exe" on Windows.
std::string Executable(const std::string& name);
// Copies a file of the bin folder (a built program) into folder under the name as.
bool CopyProgram(const std::string& binName, const std::string& folder, const std::string& as);
// Polls every 20 ms until the condition holds or the time is up; true when it holds.
bool WaitFor(const std::function<bool()>& condition, int milliseconds);
// Runs the virtual printer's tool on the printer kept in folder + "vprinter" and
// returns what it printed; when it failed, a text saying so, with its exit code and message.
std::string PrinterTool(const std::string& folder, const std::vector<std::string>& command);

}  // namespace testing_support
