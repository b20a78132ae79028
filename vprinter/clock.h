// The printer's clock (the computer's clock plus the printer's offset) and the
// dates it reads and writes: automation dates (days since 1899-12-30 plus the
// fraction of the day, local time) and local date texts.
#pragma once

#include <cstdint>
#include <string>

namespace vprinter {

std::int64_t ComputerNow();
double ToAutomationDate(std::int64_t time);
std::int64_t FromAutomationDate(double date);
// Local midnight of a day given as day, month, year (the year may have two digits: 24 → 2024).
std::int64_t DayStart(int day, int month, int year);
// Local midnight of the day that holds time.
std::int64_t DayOf(std::int64_t time);
// "yyyy-mm-dd hh:ii:ss" in local time.
std::string LocalText(std::int64_t time);
// "ddmmyyyy" in local time.
std::string LocalDayText(std::int64_t time);

}  // namespace vprinter
