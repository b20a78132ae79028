// Stands in for a point-of-sale program that still has its last answer open:
//   hold_for_reading <file> <ready file> <release file> <at most ms>
// opens <file> for reading the way a program's own file stream does (so without delete
// sharing on Windows), reads it, writes what it read into <ready file>, and keeps the
// file open until <release file> exists or the time is up.
#include <fstream>
#include <iterator>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  const auto parameters = platform::ProgramParameters(argc, argv);
  if (parameters.size() < 4) return 2;
  std::ifstream file(platform::PathOf(parameters[0]), std::ios::binary);
  if (!file) return 1;
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (!platform::WriteWholeFile(platform::PathOf(parameters[1]), text)) return 1;
  const platform::Path release = platform::PathOf(parameters[2]);
  platform::Clock& clock = platform::SystemClock();
  const std::int64_t end = clock.MonotonicMs() + std::stoll(parameters[3]);
  while (!platform::FileExists(release) && clock.MonotonicMs() < end) clock.SleepMs(10);
  return 0;
}
