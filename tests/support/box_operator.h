// Plays the operator from a second thread while the test's own thread shows a box or a
// window: repeats an action (find the box, press its button, ...) every 20 ms until it
// succeeds, for at most 20 s.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "platform/clock.h"

namespace testing_support {

class BoxOperator {
 public:
  explicit BoxOperator(std::function<bool()> action)
      : thread_([this, action] {
          platform::Clock& clock = platform::SystemClock();
          const std::int64_t end = clock.MonotonicMs() + 20000;
          while (!(done_ = action()) && clock.MonotonicMs() < end) clock.SleepMs(20);
        }) {}
  ~BoxOperator() {
    if (thread_.joinable()) thread_.join();
  }
  BoxOperator(const BoxOperator&) = delete;
  BoxOperator& operator=(const BoxOperator&) = delete;

  // Whether the action succeeded, once the thread has ended.
  bool done() {
    if (thread_.joinable()) thread_.join();
    return done_;
  }

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace testing_support
