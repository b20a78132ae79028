/*
 * Checks the system clock against effects it can observe: a 50 ms sleep must advance the monotonic
 * counter, the local time must fall within calendar ranges, and epoch seconds must agree with
 * std::time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/clock.h"

namespace {

TEST(PlatformSystemClock, SleepMovesTheMonotonicCounter) {
  platform::Clock& clock = platform::SystemClock();
  const std::int64_t before = clock.MonotonicMs();
  clock.SleepMs(50);
  const std::int64_t slept = clock.MonotonicMs() - before;
  // The 45 ms floor leaves room for millisecond rounding; the 5000 ms ceiling only catches a sleep
  // that hangs.
  EXPECT_GE(slept, 45);
  EXPECT_LT(slept, 5000);
  clock.SleepMs(0);
  clock.SleepMs(-5);  // nothing to wait for
}

TEST(PlatformSystemClock, LocalTimeIsAPlausibleDate) {
  const platform::LocalTime now = platform::SystemClock().Now();
  EXPECT_GE(now.year, 2024);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12);
  EXPECT_TRUE(now.day >= 1 && now.day <= 31);
  EXPECT_TRUE(now.hour >= 0 && now.hour <= 23);
  EXPECT_TRUE(now.minute >= 0 && now.minute <= 59);
  EXPECT_TRUE(now.second >= 0 && now.second <= 60);
  EXPECT_TRUE(now.millisecond >= 0 && now.millisecond <= 999);
}

TEST(PlatformSystemClock, EpochSecondsFollowTheRuntimeClock) {
  const std::int64_t ours = platform::SystemClock().EpochSeconds();
  const auto runtime = static_cast<std::int64_t>(std::time(nullptr));
  // Two seconds of slack covers the two readings falling on either side of a second boundary.
  EXPECT_LE(std::llabs(ours - runtime), 2);
}

}  // namespace
