#include "platform/clock.h"

#include <windows.h>

namespace platform {

namespace {

class WindowsClock : public Clock {
 public:
  WindowsClock() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    frequency_ = frequency.QuadPart >= 1000 ? frequency.QuadPart : 1000;
  }
  LocalTime Now() override {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
  }
  std::int64_t EpochSeconds() override {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const std::int64_t ticks = (static_cast<std::int64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    constexpr std::int64_t kTicksFrom1601To1970 = 116444736000000000LL;  // 100 ns ticks
    return (ticks - kTicksFrom1601To1970) / 10000000;
  }
  // The performance counter, not GetTickCount64: that one moves in steps of 10-16 ms,
  // too coarse for the 1 and 25 ms rounds the server times.
  std::int64_t MonotonicMs() override {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart / (frequency_ / 1000);
  }
  void SleepMs(int milliseconds) override {
    if (milliseconds > 0) Sleep(static_cast<DWORD>(milliseconds));
  }

 private:
  std::int64_t frequency_;  // counts per second
};

}  // namespace

Clock& SystemClock() {
  static WindowsClock clock;
  return clock;
}

}  // namespace platform
