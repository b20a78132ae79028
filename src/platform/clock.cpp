/*
 * Turns TestClock's start time into one millisecond count since 1970 and turns that count back
 * into a LocalTime. It also expands FormatTime's masks by plain substitution, digit field by
 * field.
 */
#include "platform/clock.h"

#include <cstdio>

#include "platform/civil_date.h"

namespace platform {

namespace {}  // namespace

// Days become hours, then minutes, then milliseconds. For example, 1970-01-02 00:00:00.000 gives 1
// day × 86400000 = 86400000.
TestClock::TestClock(LocalTime start)
    : startEpochMs_(
          ((DaysFromCivil(start.year, static_cast<unsigned>(start.month), static_cast<unsigned>(start.day)) * 24 +
            start.hour) *
               60 +
           start.minute) *
              60000 +
          start.second * 1000 + start.millisecond) {}

LocalTime TestClock::Now() {
  const std::int64_t ms = startEpochMs_ + elapsedMs_;
  // Division truncates toward zero, so before 1970 the remainder is negative and a day is
  // borrowed. For example, ms = -1 gives days -1 and rest 86399999, which is 1969-12-31
  // 23:59:59.999.
  std::int64_t days = ms / 86400000;
  std::int64_t rest = ms % 86400000;
  if (rest < 0) {
    rest += 86400000;
    --days;
  }
  LocalTime time;
  CivilFromDays(days, time.year, time.month, time.day);
  time.hour = static_cast<int>(rest / 3600000);
  time.minute = static_cast<int>(rest / 60000 % 60);
  time.second = static_cast<int>(rest / 1000 % 60);
  time.millisecond = static_cast<int>(rest % 1000);
  return time;
}

// The test clock's local time doubles as UTC: tests compare differences only.
std::int64_t TestClock::EpochSeconds() { return (startEpochMs_ + elapsedMs_) / 1000; }

std::string FormatTime(const LocalTime& time, std::string_view mask) {
  struct Field {
    std::string_view name;
    int value;
    int width;
  };
  // "%yyyy" is tried before "%yy", or "%yyyy" would be read as "%yy" followed by a literal "yy".
  const Field fields[] = {{"%yyyy", time.year, 4}, {"%yy", time.year % 100, 2}, {"%mm", time.month, 2},
                          {"%dd", time.day, 2},    {"%hh", time.hour, 2},       {"%ii", time.minute, 2},
                          {"%ss", time.second, 2}};
  std::string result;
  size_t i = 0;
  while (i < mask.size()) {
    bool replaced = false;
    if (mask[i] == '%') {
      for (const Field& field : fields) {
        if (mask.substr(i, field.name.size()) == field.name) {
          char digits[16];
          // The value is zero-padded to the field's width, and a wider value such as year 12345
          // prints in full.
          std::snprintf(digits, sizeof digits, "%0*d", field.width, field.value);
          result += digits;
          i += field.name.size();
          replaced = true;
          break;
        }
      }
    }
    // A '%' not followed by a known name is copied as it is, along with all other text.
    if (!replaced) result += mask[i++];
  }
  return result;
}

}  // namespace platform
