// pellwick(.exe): claims the named mutex "pellwick.exe", the sign by which other
// programs recognise it. No window, no files, no parameters.
#include "platform/clock.h"
#include "platform/named_mutex.h"

int main() {
  platform::NamedMutex marker("pellwick.exe");
  // Another copy already holds it: that one is the sign, this one has nothing to add.
  if (!marker.created()) return 0;
  // A mutex is visible only while its holder lives, so the program stays resident
  // holding it, idle, until it is ended from outside. Ending at once would make the
  // sign vanish before anyone could see it.
  platform::Clock& clock = platform::SystemClock();
  for (;;) clock.SleepMs(10);
}
