/*
 * Implements the shared Clock on POSIX: local wall time with milliseconds, epoch seconds, a
 * monotonic millisecond count for intervals, and a sleep that survives signals; SystemClock
 * returns one process-wide instance.
 */
#include "platform/clock.h"

#include <time.h>

#include <cerrno>

namespace platform {

namespace {

class PosixClock : public Clock {
 public:
  LocalTime Now() override {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    tm local;
    localtime_r(&now.tv_sec, &local);
    return {local.tm_year + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec,
            static_cast<int>(now.tv_nsec / 1000000)};
  }
  std::int64_t EpochSeconds() override { return static_cast<std::int64_t>(::time(nullptr)); }
  std::int64_t MonotonicMs() override {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  }
  void SleepMs(int milliseconds) override {
    if (milliseconds <= 0) return;
    // 1500 ms splits into 1 s and 500000000 ns; nanosleep writes the unslept rest back into wait,
    // so an interrupted sleep resumes for only what remains.
    timespec wait{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
  }
};

}  // namespace

Clock& SystemClock() {
  static PosixClock clock;
  return clock;
}

}  // namespace platform
