// A test clock that runs an action whenever time passes, to play the other programs
// (the export program, a point-of-sale program, a writer letting go of a file) while
// the code under test sleeps.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/clock.h"

namespace testing_support {

class ActingClock : public platform::TestClock {
 public:
  using TestClock::TestClock;
  std::function<void(std::int64_t elapsedMs)> onSleep;
  void SleepMs(int milliseconds) override {
    TestClock::SleepMs(milliseconds);
    if (onSleep) onSleep(MonotonicMs());
  }
};

}  // namespace testing_support
