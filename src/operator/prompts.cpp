#include "operator/prompts.h"

#include <limits>

#include "platform/civil_date.h"
#include "server/text.h"

namespace zorvane {

namespace {

// The first ten reports are offered as report 1 only.
std::int64_t OfferedReport(std::int64_t openReport) { return openReport > 10 ? openReport : 1; }

// The integer value of a text; a number too large for the printer's 32 bits stays at
// its limit instead of wrapping into another report's number.
std::int32_t NumberOf(std::string_view text) {
  const std::int64_t value = SaturatedInteger(text);
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// The last count characters of a text (all of it when shorter); dates are ASCII.
std::string LastCharacters(const std::string& text, std::size_t count) {
  return text.size() > count ? text.substr(text.size() - count) : text;
}

}  // namespace

PromptText RangePrompt(std::int64_t openReport, bool receiptNumbers) {
  const std::int64_t n = OfferedReport(openReport);
  const std::string what = receiptNumbers ? "Receipt Number (0001-" : "Block Number (0001-";
  PromptText text;
  text.prompt = what + ZeroPadded(n, 4) + ") :";
  text.prefilled = openReport > 10 ? std::to_string(n - 10) + "-" + std::to_string(n) : "1-1";
  return text;
}

PromptText BlockNumberPrompt(std::int64_t openReport) {
  return {"Block Number :", std::to_string(OfferedReport(openReport))};
}

Range ParseRange(const std::string& answer) {
  Range range;
  const std::size_t dash = answer.find('-');
  if (dash == std::string::npos || dash == 0) return range;
  range.isRange = true;
  range.first = NumberOf(std::string_view(answer).substr(0, dash));
  const std::size_t second = answer.find('-', dash + 1);
  range.last =
      NumberOf(std::string_view(answer).substr(dash + 1, second == std::string::npos ? second : second - dash - 1));
  return range;
}

std::string ReducedDate(const std::string& answer) {
  const std::size_t first = answer.find('-');
  if (first == std::string::npos) return LastCharacters(Trim(answer), 2);
  const std::size_t second = answer.find('-', first + 1);
  const std::string year = LastCharacters(Trim(answer.substr(0, first)), 2);
  const std::string month =
      Trim(answer.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
  const std::string day = second == std::string::npos ? std::string() : Trim(answer.substr(second + 1)).substr(0, 2);
  return day + month + year;
}

std::string PromptDateTime(const platform::LocalTime& time) {
  return platform::FormatTime(time, "%yyyy-%mm-%dd %hh:%ii:%ss");
}

DateRange PreviousMonth(const platform::LocalTime& now) {
  // One second before midnight of the month's first day is the last second of the month before.
  int year = 0, month = 0, day = 0;
  platform::CivilFromDays(platform::DaysFromCivil(now.year, static_cast<unsigned>(now.month), 1) - 1, year, month, day);
  const platform::LocalTime last{year, month, day, 23, 59, 59, 0};
  return {platform::FormatTime(last, "%yyyy-%mm-01 00:00:00"), PromptDateTime(last)};
}

}  // namespace zorvane
