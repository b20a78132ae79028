#include "platform/clock.h"

#include <cstdio>

namespace platform {

namespace {

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

}  // namespace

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
          std::snprintf(digits, sizeof digits, "%0*d", field.width, field.value);
          result += digits;
          i += field.name.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) result += mask[i++];
  }
  return result;
}

}  // namespace platform
