// Dates the way the printer library takes them: an automation date (days since
// 1899-12-30 plus the fraction of the day) written in its shortest decimal form,
// or a day-month-year triple of small integers.
#pragma once

#include <string>
#include <string_view>

namespace zorvane {

// At most 10 decimals, trailing zeros and a trailing "." removed: 45429.5, 45429.
std::string ShortestDecimal(double value);

// The automation date of a date text "yyyy-mm-dd hh:ii:ss": the day from the first 10
// characters, the time from the last 8. A text without a time counts as midnight; one
// whose date is not a calendar date gives 0, which every printer refuses as a range.
double AutomationDate(std::string_view dateText);
// AutomationDate written with ShortestDecimal: "2024-05-17 12:00:00" gives "45429.5".
std::string AutomationDateText(std::string_view dateText);

struct DayMonthYear {
  int day = 0;
  int month = 0;
  int year = 0;  // two digits
};
// "2024-05-31 23:59:59" gives 31, 5, 24: the day is the first 2 characters of the third
// "-" part, the month the second part, the year the last 2 characters of the first part.
DayMonthYear DayMonthYearOf(std::string_view dateText);

// A short date "ddmmyy" as the date text "20yy-mm-dd " followed by the time given.
std::string ShortDateText(std::string_view ddmmyy, std::string_view time);

}  // namespace zorvane
