// Stands in for a cash-register program that is still writing a file:
//   hold_open <file> <release file> <at most ms> [<content file>]
// writes a line (or the whole content file) into <file> and keeps it open for writing
// (the way a program's own file stream does, so without delete sharing on Windows)
// until <release file> exists or the time is up.
#include <fstream>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  const auto parameters = platform::ProgramParameters(argc, argv);
  if (parameters.size() < 3) return 2;
  std::string content = "S,1,______,_,__;Paine;1.00;1.000;1;1;1;0;0;\r\n";
  if (parameters.size() > 3 && !platform::ReadWholeFile(platform::PathOf(parameters[3]), content)) return 1;
  std::ofstream file(platform::PathOf(parameters[0]), std::ios::binary);
  if (!file) return 1;
  file << content << std::flush;
  const platform::Path release = platform::PathOf(parameters[1]);
  platform::Clock& clock = platform::SystemClock();
  const std::int64_t end = clock.MonotonicMs() + std::stoll(parameters[2]);
  while (!platform::FileExists(release) && clock.MonotonicMs() < end) clock.SleepMs(10);
  return 0;
}
