/*
 * Converts date texts "yyyy-mm-dd hh:ii:ss" to the forms the printer library takes. AutomationDate
 * counts days from 1899-12-30 through platform::DaysFromCivil and adds the time as a fraction of a
 * day. ShortestDecimal writes that number. DayMonthYearOf and ShortDateText only split or rebuild
 * texts by position, without checking them.
 */
#include "device/automation_date.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/civil_date.h"
#include "server/text.h"

namespace zorvane {

namespace {

// Day number of 1899-12-30, the automation epoch, counted from 1970-01-01.
constexpr long long kAutomationEpoch = -25569;

int Field(const std::vector<std::string>& parts, std::size_t index) {
  return index < parts.size() ? IntegerValue(parts[index]) : 0;
}

}  // namespace

std::string ShortestDecimal(double value) {
  char buffer[64];
  // Ten fixed decimals, then trimming. 45429.5 prints as "45429.5000000000" and is cut back to
  // "45429.5". A negative zero would end as "-0", hence the next check.
  std::snprintf(buffer, sizeof buffer, "%.10f", value);
  std::string text = buffer;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

double AutomationDate(std::string_view dateText) {
  const std::vector<std::string> date = Split(dateText.substr(0, 10), '-');
  const int year = Field(date, 0), month = Field(date, 1), day = Field(date, 2);
  const std::chrono::year_month_day civil{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day)}};
  // ok() rejects dates that are not on the calendar, such as 2023-02-30; they give 0.
  if (month < 1 || day < 1 || !civil.ok()) return 0;
  double seconds = 0;
  if (dateText.size() > 10) {
    // The time is read from the last 8 characters. "2024-05-17 12:00:00" gives 12, 0 and 0, so
    // 43200 seconds, half a day.
    const std::vector<std::string> time = Split(dateText.substr(dateText.size() < 8 ? 0 : dateText.size() - 8), ':');
    seconds = Field(time, 0) * 3600.0 + Field(time, 1) * 60.0 + Field(time, 2);
  }
  const long long days =
      platform::DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kAutomationEpoch;
  // Example: 2024-05-17 is day 19860 counted from 1970, so 19860 + 25569 = 45429, plus 0.5 for
  // noon.
  return static_cast<double>(days) + seconds / 86400.0;
}

std::string AutomationDateText(std::string_view dateText) { return ShortestDecimal(AutomationDate(dateText)); }

DayMonthYear DayMonthYearOf(std::string_view dateText) {
  const std::vector<std::string> parts = Split(dateText, '-');
  DayMonthYear result;
  if (parts.size() > 2) result.day = IntegerValue(parts[2].substr(0, 2));
  if (parts.size() > 1) result.month = IntegerValue(parts[1]);
  const std::string_view year = parts[0];
  result.year = IntegerValue(year.substr(year.size() < 2 ? 0 : year.size() - 2));
  return result;
}

std::string ShortDateText(std::string_view ddmmyy, std::string_view time) {
  // Each part is two characters from the given position, clipped at the end. "170524" with
  // "12:00:00" gives "2024-05-17 12:00:00".
  const auto part = [&](std::size_t at) { return std::string(ddmmyy.substr(std::min(at, ddmmyy.size()), 2)); };
  return "20" + part(4) + "-" + part(2) + "-" + part(0) + " " + std::string(time);
}

}  // namespace zorvane
