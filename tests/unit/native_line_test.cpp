// Amounts and fields of native receipt lines.
#include "receipts/native_line.h"

#include <gtest/gtest.h>

#include <string>

#include "device/number_format.h"

namespace zorvane {
namespace {

// Pairs a raw amount text with the value FormatDecimal should print to three places, so rounding
// and separators show in a fixed form.
struct AmountCase {
  const char* text;
  const char* value;  // with three decimals
};

class ParseAmountTest : public testing::TestWithParam<AmountCase> {};

TEST_P(ParseAmountTest, ReadsTheValueToThreeDecimals) {
  // Streaming the input text names the failing case, since the parameter itself prints as bytes.
  EXPECT_EQ(FormatDecimal(ParseAmount(GetParam().text), 3), GetParam().value) << GetParam().text;
}

// The cases expect comma and semicolon to act like a point, blanks around the number to be
// ignored, and empty or non-numeric text to give 0.000. A bare leading or trailing point is also
// accepted: ".5" gives 0.500 and "3." gives 3.000.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseAmountTest,
    testing::Values(AmountCase{"12.5", "12.500"}, AmountCase{"12,5", "12.500"}, AmountCase{"12;5", "12.500"},
                    AmountCase{" 12.5 ", "12.500"}, AmountCase{"1.2345", "1.234"}, AmountCase{"1.234,5", "1.500"},
                    AmountCase{"1,5;25", "1.250"}, AmountCase{"-0.5", "-0.500"}, AmountCase{"-2,75", "-2.750"},
                    AmountCase{"7", "7.000"}, AmountCase{"1000000.01", "1000000.010"},
                    AmountCase{"19999999.99", "19999999.990"}, AmountCase{"abc", "0.000"}, AmountCase{"", "0.000"},
                    AmountCase{".5", "0.500"}, AmountCase{"3.", "3.000"}));

TEST(ParseAmountTest, LargeAmountsReachTheCentUnchanged) {
  // Single precision would make these 1000000.00 and 16777216.00.
  EXPECT_EQ(FormatDecimal(ParseAmount("1000000.01"), 2), "1000000.01");
  EXPECT_EQ(FormatDecimal(ParseAmount("16777217.03"), 2), "16777217.03");
  // 123.45 must come out as exactly 12345 cents, so the conversion to whole cents loses no cent.
  EXPECT_EQ(Cents(ParseAmount("123.45")), 12345);
}

TEST(NativeLineTest, SplitsFieldsAndBlanksApostrophes) {
  // Fields are split on '|' and numbered from 1, with the command in field 1; field 5 is empty.
  const NativeLine line = SplitNativeLine("v|Cafe 'Lavazza'|1|12,50||0");
  EXPECT_EQ(line.Command(), "V");
  // Apostrophes become blanks rather than being removed, so "Cafe 'Lavazza'" keeps its length as
  // "Cafe  Lavazza ".
  EXPECT_EQ(line.Text(2), "Cafe  Lavazza ");
  EXPECT_EQ(line.Integer(3), 1);
  EXPECT_EQ(FormatDecimal(line.Amount(4), 2), "12.50");
  EXPECT_EQ(line.Text(5), "");
  // A field past the end of the line reads as empty text and as integer 0 instead of failing.
  EXPECT_EQ(line.Text(9), "");
  EXPECT_EQ(line.Integer(9), 0);
  EXPECT_EQ(SplitNativeLine(" V|x").Command(), " V");  // leading blanks are part of the command
}

TEST(NativeLineTest, CommentsAndEmptyLinesCarryNothing) {
  EXPECT_TRUE(IsCommentOrEmpty(""));
  EXPECT_TRUE(IsCommentOrEmpty(";V|x|1|1|1"));
  EXPECT_TRUE(IsCommentOrEmpty("# note"));
  // A leading blank makes the line content, so only a first character of ';' or '#' marks a
  // comment.
  EXPECT_FALSE(IsCommentOrEmpty(" ;"));
}

}  // namespace
}  // namespace zorvane
