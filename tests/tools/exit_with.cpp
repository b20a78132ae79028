// Ends with the exit code given as its only parameter: exit_with <code>.
#include <string>

#include "platform/process.h"

int main(int argc, char** argv) {
  const auto parameters = platform::ProgramParameters(argc, argv);
  return parameters.empty() ? 255 : std::stoi(parameters[0]);
}
