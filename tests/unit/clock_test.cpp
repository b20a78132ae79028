/*
 * Checks that FormatTime fills the %yyyy, %yy, %mm, %dd, %hh, %ii and %ss masks with zero-padded
 * fields and copies all other text unchanged. It also checks that TestClock's sleeps and advances
 * roll the calendar over a leap day, a month end and a year end.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

using platform::FormatTime;
using platform::LocalTime;
using platform::TestClock;

TEST(FormatTime, MasksAndLiteralText) {
  const LocalTime time{2024, 1, 2, 3, 4, 5, 0};
  struct Case {
    const char* mask;
    const char* expected;
  } cases[] = {
      {"%yyyy.%mm.%dd %hh:%ii:%ss :> ", "2024.01.02 03:04:05 :> "},
      {"[%yyyy%mm%dd%hh%ii%ss]", "[20240102030405]"},
      {"%dd%mm%yy", "020124"},
      {"100% %x", "100% %x"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatTime(time, c.mask), c.expected) << c.mask;
}

TEST(TestClock, SleepsMoveTimeAcrossDayMonthAndLeapYear) {
  // Starting 500 ms before midnight, a 600 ms sleep lands 100 ms into the leap day; the
  // milliseconds do not show in the mask.
  TestClock clock({2024, 2, 28, 23, 59, 59, 500});
  clock.SleepMs(600);
  EXPECT_EQ(FormatTime(clock.Now(), "%yyyy-%mm-%dd %hh:%ii:%ss"), "2024-02-29 00:00:00");
  clock.Advance(24LL * 3600 * 1000);
  EXPECT_EQ(FormatTime(clock.Now(), "%yyyy-%mm-%dd"), "2024-03-01");
  EXPECT_EQ(clock.MonotonicMs(), 600 + 24LL * 3600 * 1000);
  TestClock newYear({2023, 12, 31, 23, 59, 59, 0});
  const auto before = newYear.EpochSeconds();
  newYear.SleepMs(1000);
  EXPECT_EQ(newYear.EpochSeconds() - before, 1);
  EXPECT_EQ(FormatTime(newYear.Now(), "%yyyy%mm%dd%hh%ii%ss"), "20240101000000");
}

}  // namespace
