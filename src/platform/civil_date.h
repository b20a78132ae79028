// Civil dates as day numbers since 1970-01-01 (proleptic Gregorian calendar), and back.
// Header only: the virtual printer uses it too without linking the platform layer.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

inline std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  using namespace std::chrono;
  return sys_days{year{static_cast<int>(y)} / month{m} / day{d}}.time_since_epoch().count();
}

inline void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  using namespace std::chrono;
  const year_month_day date{sys_days{days{z}}};
  y = static_cast<int>(date.year());
  m = static_cast<int>(static_cast<unsigned>(date.month()));
  d = static_cast<int>(static_cast<unsigned>(date.day()));
}

}  // namespace platform
