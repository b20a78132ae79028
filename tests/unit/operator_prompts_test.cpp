// The texts of the menu commands' input boxes and how their answers are read.
#include "operator/prompts.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zorvane {
namespace {

TEST(RangePromptTest, OffersTheLastTenReportsOrOnlyTheFirst) {
  struct Case {
    std::int64_t openReport;
    bool receipts;
    const char* prompt;
    const char* prefilled;
  };
  // Traced: open report 125 gives 125-10 = 115, so "115-125". Open report 11 gives "1-11". At 10
  // or below both the bound and the prefilled range collapse to 1. Receipt numbers wider than four
  // digits are shown in full.
  for (const Case& c :
       {Case{125, false, "Block Number (0001-0125) :", "115-125"},
        Case{11, false, "Block Number (0001-0011) :", "1-11"}, Case{10, false, "Block Number (0001-0001) :", "1-1"},
        Case{7, false, "Block Number (0001-0001) :", "1-1"}, Case{0, false, "Block Number (0001-0001) :", "1-1"},
        Case{12345, true, "Receipt Number (0001-12345) :", "12335-12345"}}) {
    const PromptText text = RangePrompt(c.openReport, c.receipts);
    EXPECT_EQ(text.prompt, c.prompt) << c.openReport;
    EXPECT_EQ(text.prefilled, c.prefilled) << c.openReport;
  }
  EXPECT_EQ(BlockNumberPrompt(125).prefilled, "125");
  // Like the range prompt, a small number falls back to 1 instead of being prefilled as is.
  EXPECT_EQ(BlockNumberPrompt(9).prefilled, "1");
  EXPECT_EQ(BlockNumberPrompt(9).prompt, "Block Number :");
}

struct RangeCase {
  const char* answer;
  bool isRange;
  int first;
  int last;
  // The answer is printed in quotes so that the empty and blank answers stay visible in failure
  // messages.
  friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << '"' << c.answer << '"'; }
};

class ParseRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(ParseRangeTest, NumbersBeforeAndAfterTheFirstDash) {
  const Range range = ParseRange(GetParam().answer);
  EXPECT_EQ(range.isRange, GetParam().isRange);
  EXPECT_EQ(range.first, GetParam().first);
  EXPECT_EQ(range.last, GetParam().last);
}

// Only the first dash splits the answer, and blanks around the numbers are allowed. Without a
// dash, or with only a leading one, there is no range. Non-digits read as 0, reversed bounds are
// kept as given, and an oversized number saturates at 2147483647.
INSTANTIATE_TEST_SUITE_P(Answers, ParseRangeTest,
                         testing::Values(RangeCase{"115-125", true, 115, 125}, RangeCase{"3-9-12", true, 3, 9},
                                         RangeCase{" 3 - 9", true, 3, 9}, RangeCase{"5", false, 0, 0},
                                         RangeCase{"-5", false, 0, 0}, RangeCase{"", false, 0, 0},
                                         RangeCase{"a-b", true, 0, 0}, RangeCase{"7-", true, 7, 0},
                                         RangeCase{"9-3", true, 9, 3},
                                         RangeCase{"99999999999-2", true, 2147483647, 2}));

TEST(ReducedDateTest, DayMonthAndTwoDigitYear) {
  EXPECT_EQ(ReducedDate("2024-05-17 10:00:00"), "170524");
  EXPECT_EQ(ReducedDate("2024-05-31 23:00:00"), "310524");
  EXPECT_EQ(ReducedDate(" 2024 - 05 - 31"), "310524");
  // The expected results hold even for inputs that are no full date, such as "125" and the empty
  // string.
  EXPECT_EQ(ReducedDate("2024-5-31"), "31524");  // five characters: no date
  EXPECT_EQ(ReducedDate("125"), "25");
  EXPECT_EQ(ReducedDate(""), "");
}

TEST(PreviousMonthTest, FirstAndLastSecondOfTheMonthBefore) {
  // The previous month of March 2024 ends on the 29th because 2024 is a leap year. Times are fixed
  // at 00:00:00 and 23:59:59 whatever the input time.
  const DateRange leap = PreviousMonth({2024, 3, 10, 14, 30, 5, 0});
  EXPECT_EQ(leap.start, "2024-02-01 00:00:00");
  EXPECT_EQ(leap.end, "2024-02-29 23:59:59");
  // January rolls back to December of the year before.
  const DateRange january = PreviousMonth({2025, 1, 1, 0, 0, 0, 0});
  EXPECT_EQ(january.start, "2024-12-01 00:00:00");
  EXPECT_EQ(january.end, "2024-12-31 23:59:59");
  EXPECT_EQ(PromptDateTime({2024, 3, 9, 8, 5, 1, 0}), "2024-03-09 08:05:01");
}

}  // namespace
}  // namespace zorvane
