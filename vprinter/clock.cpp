#include "vprinter/clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace vprinter {

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

constexpr std::int64_t kAutomationEpochDays = -25569;  // 1899-12-30 relative to 1970-01-01

std::tm Local(std::int64_t time) {
  std::time_t t = static_cast<std::time_t>(time);
  std::tm* local = std::localtime(&t);
  return local ? *local : std::tm{};
}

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
  std::int64_t days = DaysFromCivil(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday) - kAutomationEpochDays;
  return static_cast<double>(days) + (t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec) / 86400.0;
}

std::int64_t FromAutomationDate(double date) {
  double whole = std::floor(date);
  int seconds = static_cast<int>(std::lround((date - whole) * 86400.0));
  int y = 0, m = 0, d = 0;
  CivilFromDays(static_cast<std::int64_t>(whole) + kAutomationEpochDays, y, m, d);
  return FromLocal(y, m, d, seconds);
}

std::int64_t DayStart(int day, int month, int year) {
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
