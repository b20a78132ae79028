/*
 * Converts between Unix seconds and the printer's local calendar forms: automation dates
 * (fractional days), local midnights, and two text layouts. Local wraps localtime and FromLocal
 * wraps mktime, so every result follows the machine's time zone and daylight-saving rules. Day
 * counts go through the platform civil-date helpers, shifted by the automation epoch constant.
 */
#include "vprinter/clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/civil_date.h"

namespace vprinter {

namespace {

// 1970-01-01 is automation day 25569, so subtracting this constant turns days since 1970 into
// automation days.
constexpr std::int64_t kAutomationEpochDays = -25569;  // 1899-12-30 relative to 1970-01-01

// localtime's result lives in shared static storage, so it is copied at once; a null result gives
// an all-zero tm.
std::tm Local(std::int64_t time) {
  std::time_t t = static_cast<std::time_t>(time);
  std::tm* local = std::localtime(&t);
  return local ? *local : std::tm{};
}

// Only the seconds field carries the time of day; mktime normalises it, so 45000 seconds becomes
// 12:30:00. tm_isdst = -1 lets mktime decide daylight saving.
std::int64_t FromLocal(int year, int month, int day, int seconds) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_sec = seconds;
  fields.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&fields));
}

}  // namespace

std::int64_t ComputerNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

double ToAutomationDate(std::int64_t time) {
  std::tm t = Local(time);
  std::int64_t days = platform::DaysFromCivil(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday) - kAutomationEpochDays;
  // The time of day is added as a fraction of 86400 seconds: 18:00:00 adds 0.75.
  return static_cast<double>(days) + (t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec) / 86400.0;
}

std::int64_t FromAutomationDate(double date) {
  double whole = std::floor(date);
  // The fraction is rounded to whole seconds, so 45000.5 gives 43200 seconds (noon) on day 45000.
  int seconds = static_cast<int>(std::lround((date - whole) * 86400.0));
  int y = 0, m = 0, d = 0;
  platform::CivilFromDays(static_cast<std::int64_t>(whole) + kAutomationEpochDays, y, m, d);
  return FromLocal(y, m, d, seconds);
}

std::int64_t DayStart(int day, int month, int year) {
  // Years below 100 are taken as 2000 + year, so both 24 and 99 fall in the 2000s.
  return FromLocal(year < 100 ? 2000 + year : year, month, day, 0);
}

std::int64_t DayOf(std::int64_t time) {
  std::tm t = Local(time);
  return FromLocal(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, 0);
}

std::string LocalText(std::int64_t time) {
  std::tm t = Local(time);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

std::string LocalDayText(std::int64_t time) {
  std::tm t = Local(time);
  char text[64];
  std::snprintf(text, sizeof text, "%02d%02d%04d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
  return text;
}

}  // namespace vprinter
