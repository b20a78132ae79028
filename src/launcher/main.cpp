// zorvane(.exe): starts the server image "zorvane.dat" with this program's own
// parameters and ends, so that the image can be replaced while shortcuts and other
// programs keep pointing at the launcher.
#include <string>

#include "platform/process.h"

int main(int argc, char** argv) {
  // Each parameter quoted by the rules the server splits them with, so one holding
  // blanks or quotes or ending in a backslash arrives as it left.
  const std::string parameters = platform::QuoteParameters(platform::ProgramParameters(argc, argv));

  // No working folder of its own: the server works where the launcher was started.
  // The image is found in the launcher's folder first.
  const platform::StartOptions options;
  if (!platform::StartProgram("zorvane.dat", parameters, options)) platform::ShellOpen("zorvane.dat", parameters);
  return 0;
}
