// zorvane(.exe): starts the server image "zorvane.dat" with this program's own
// parameters and ends, so that the image can be replaced while shortcuts and other
// programs keep pointing at the launcher.
#include <string>

#include "platform/process.h"

int main(int argc, char** argv) {
  // Each parameter quoted, so one holding blanks stays one parameter. A parameter that
  // holds a double quote itself cannot be passed on intact.
  std::string parameters;
  for (const std::string& parameter : platform::ProgramParameters(argc, argv)) parameters += "\"" + parameter + "\" ";
  if (!parameters.empty()) parameters.pop_back();

  // No working folder of its own: the server works where the launcher was started.
  // The image is found in the launcher's folder first.
  const platform::StartOptions options;
  if (!platform::StartProgram("zorvane.dat", parameters, options)) platform::ShellOpen("zorvane.dat", parameters);
  return 0;
}
