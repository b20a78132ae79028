// The texts the menu commands ask the operator with, and how their answers are read:
// number ranges ("115-125"), dates ("2024-05-17 10:00:00") and amounts.
#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"

namespace zorvane {

// What an input box shows: its prompt line and the text it is pre-filled with.
struct PromptText {
  std::string prompt;
  std::string prefilled;
};

// The range prompt for the open report number N: "Block Number (0001-0125) :" with
// "115-125"; for N <= 10 N counts as 1 ("(0001-0001) :", "1-1"). Receipt numbers use
// "Receipt Number (0001-" instead.
PromptText RangePrompt(std::int64_t openReport, bool receiptNumbers = false);

// The single journal report's prompt: "Block Number :" with N (1 when N <= 10).
PromptText BlockNumberPrompt(std::int64_t openReport);

// An answer is a range when it holds "-" and does not begin with it: the number before
// the first "-" and the one between the first and the second.
struct Range {
  bool isRange = false;
  std::int32_t first = 0;
  std::int32_t last = 0;
};
Range ParseRange(const std::string& answer);

// A date answer reduced to ddmmyy: "2024-05-17 10:00:00" gives "170524". Texts that are
// not dates give whatever their pieces give (the caller checks for six characters).
std::string ReducedDate(const std::string& answer);

// Local date and time as the date prompts show it: "%yyyy-%mm-%dd %hh:%ii:%ss".
std::string PromptDateTime(const platform::LocalTime& time);

// The previous month's first and last second, for the monthly report made at now.
struct DateRange {
  std::string start;
  std::string end;
};
DateRange PreviousMonth(const platform::LocalTime& now);

}  // namespace zorvane
