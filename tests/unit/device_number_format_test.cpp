#include "device/number_format.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/clock.h"
#include "support/test_folder.h"

namespace zorvane {
namespace {

struct FormatCase {
  double value;
  int decimals;
  std::string text;
  friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.text; }
};

class FormatDecimalTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatDecimalTest, PointFixedDecimalsNoThousands) {
  EXPECT_EQ(FormatDecimal(GetParam().value, GetParam().decimals), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Numbers, FormatDecimalTest,
                         testing::Values(FormatCase{2.5, 2, "2.50"}, FormatCase{1, 3, "1.000"},
                                         FormatCase{0, 2, "0.00"}, FormatCase{-99.99, 2, "-99.99"},
                                         FormatCase{1234567.891, 2, "1234567.89"}, FormatCase{0.5, 3, "0.500"},
                                         FormatCase{-0.001, 2, "0.00"}, FormatCase{1.005, 2, "1.01"},
                                         FormatCase{-2.675, 2, "-2.68"}, FormatCase{0.0005, 3, "0.001"},
                                         FormatCase{7, 0, "7"}));

struct RoundCase {
  double value;
  double cents;
};

class RoundCentsTest : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundCentsTest, HalfAwayFromZero) { EXPECT_DOUBLE_EQ(RoundCents(GetParam().value), GetParam().cents); }

INSTANTIATE_TEST_SUITE_P(Amounts, RoundCentsTest,
                         testing::Values(RoundCase{0.005, 0.01}, RoundCase{-0.005, -0.01}, RoundCase{0.004, 0},
                                         RoundCase{-19.998, -20.00}, RoundCase{3.33 * 3, 9.99}, RoundCase{1.005, 1.01},
                                         RoundCase{10.5525, 10.55}));

TEST(DecimalArgumentTest, QuotedOnlyForADecimalCommaFormat) {
  testing_support::TestFolder folder;
  platform::TestClock clock;
  OperatorInterface ui;
  Server server(clock, ui, folder.text());

  server.device.decimalSeparator = ",";
  EXPECT_TRUE(DecimalCommaFormat(server));
  server.device.decimalSeparator = ".";
  EXPECT_FALSE(DecimalCommaFormat(server));

  EXPECT_EQ(DecimalArgument(12.5, 2, true), "'12.50'");
  EXPECT_EQ(DecimalArgument(12.5, 2, false), "12.50");
  EXPECT_EQ(DecimalArgument(-3, 3, true), "'-3.000'");
}

TEST(AmountComparisonTest, NoiseBelowACentIsZero) {
  EXPECT_FALSE(IsPositiveAmount(10 * 0.3 - 3.00));
  EXPECT_FALSE(IsNegativeAmount(3.00 - 10 * 0.3));
  EXPECT_TRUE(IsPositiveAmount(0.001));
  EXPECT_TRUE(IsNegativeAmount(-0.001));
}

}  // namespace
}  // namespace zorvane
