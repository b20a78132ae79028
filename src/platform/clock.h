// Time: the wall clock, a monotonic millisecond counter and sleeps, behind one
// interface so that tests run the fixed pauses on a test clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime Now() = 0;              // local time
  virtual std::int64_t EpochSeconds() = 0;  // seconds since 1970 (UTC)
  virtual std::int64_t MonotonicMs() = 0;
  virtual void SleepMs(int milliseconds) = 0;
};

// The real clock of the machine.
Clock& SystemClock();

// A clock for tests: starts at a given local time, moves only when slept on or advanced.
class TestClock : public Clock {
 public:
  explicit TestClock(LocalTime start = {2024, 1, 22, 9, 53, 41, 0});
  LocalTime Now() override;
  std::int64_t EpochSeconds() override;
  std::int64_t MonotonicMs() override { return elapsedMs_; }
  void SleepMs(int milliseconds) override { Advance(milliseconds); }
  void Advance(std::int64_t milliseconds) { elapsedMs_ += milliseconds > 0 ? milliseconds : 0; }
  std::int64_t SleptMs() const { return elapsedMs_; }

 private:
  std::int64_t startEpochMs_;
  std::int64_t elapsedMs_ = 0;
};

// Formats a time with the masks %yyyy %yy %mm %dd %hh %ii %ss; other text is copied.
std::string FormatTime(const LocalTime& time, std::string_view mask);

}  // namespace platform
