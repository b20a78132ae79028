// Holds a named mutex the way a running server holds its instance mutex:
//   hold_mutex <name> <release file> <at most ms>
// until <release file> exists or the time is up, then ends at once without letting the
// mutex go itself, so the system must free it. Exit code 1 when the mutex was held
// already.
#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/named_mutex.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  const auto parameters = platform::ProgramParameters(argc, argv);
  if (parameters.size() < 3) return 2;
  const platform::NamedMutex mutex(parameters[0]);
  if (mutex.alreadyExisted()) return 1;
  const platform::Path release = platform::PathOf(parameters[1]);
  platform::Clock& clock = platform::SystemClock();
  const std::int64_t end = clock.MonotonicMs() + std::stoll(parameters[2]);
  while (!platform::FileExists(release) && clock.MonotonicMs() < end) clock.SleepMs(10);
  platform::EndProcessNow(0);
}
