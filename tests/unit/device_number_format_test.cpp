/*
 * Pins down the amount helpers used for the printer: FormatDecimal writes a point and a fixed
 * count of decimals with no thousands grouping, RoundCents rounds to cents half away from zero,
 * Cents gives whole cents, AmountFits tells whether an amount is in the printer's range, and the
 * sign tests ignore noise below a cent. Tables of values and expected results feed parameterised
 * suites. The limit suite runs four helpers on each value, so they must agree at the range and
 * past it.
 */
#include "device/number_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <ostream>
#include <string>

#include "platform/clock.h"
#include "support/test_folder.h"

namespace zorvane {
namespace {

// PrintTo shows the expected text, so a failing row is named by the string it should have
// produced.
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

// The -0.001 row gives 0.00 with no minus sign once it rounds to zero. 1.005 and -2.675 sit a hair
// below the half as binary doubles, yet they must round outward to 1.01 and -2.68.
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

// 3.33 * 3 is computed in doubles and still must give 9.99. 10.5525 drops to 10.55 because its
// third decimal is 2, and ±0.005 moves away from zero to ±0.01.
INSTANTIATE_TEST_SUITE_P(Amounts, RoundCentsTest,
                         testing::Values(RoundCase{0.005, 0.01}, RoundCase{-0.005, -0.01}, RoundCase{0.004, 0},
                                         RoundCase{-19.998, -20.00}, RoundCase{3.33 * 3, 9.99}, RoundCase{1.005, 1.01},
                                         RoundCase{10.5525, 10.55}));

// Amounts at and beyond what a printer takes: never wrapped, never a wrong sign, and
// only those up to 9 999 999 999.99 fit.
struct LimitCase {
  double value;
  double rounded;
  // 1e17 is 1e19 cents, which is past LLONG_MAX, so the rows expect Cents to stop at LLONG_MAX and
  // -LLONG_MAX instead of wrapping.
  long long cents;
  std::string text;
  bool fits;
  friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.text; }
};

class AmountLimitTest : public testing::TestWithParam<LimitCase> {};

TEST_P(AmountLimitTest, RoundedCentsTextAndFit) {
  const LimitCase& c = GetParam();
  EXPECT_DOUBLE_EQ(RoundCents(c.value), c.rounded);
  EXPECT_EQ(Cents(c.value), c.cents);
  EXPECT_EQ(FormatDecimal(c.value, 2), c.text);
  EXPECT_EQ(AmountFits(c.value), c.fits);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, AmountLimitTest,
    testing::Values(LimitCase{1e17, 1e17, LLONG_MAX, "100000000000000000.00", false},
                    LimitCase{-1e17, -1e17, -LLONG_MAX, "-100000000000000000.00", false},
                    LimitCase{99999999999, 99999999999, 9999999999900, "99999999999.00", false},
                    LimitCase{-10000000000, -10000000000, -1000000000000, "-10000000000.00", false},
                    LimitCase{9999999999.99, 9999999999.99, 999999999999, "9999999999.99", true},
                    LimitCase{-9999999999.99, -9999999999.99, -999999999999, "-9999999999.99", true},
                    LimitCase{0.005, 0.01, 1, "0.01", true}, LimitCase{-0.005, -0.01, -1, "-0.01", true}));

TEST(AmountFitsTest, NoNumberNeverFits) {
  EXPECT_FALSE(AmountFits(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(AmountFits(-std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(AmountFits(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ(Cents(std::numeric_limits<double>::quiet_NaN()), 0);
}

// The Server is built only so that DecimalCommaFormat can read its device.decimalSeparator. The
// quoted argument still uses a point inside the quotes.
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

// 0.001 must count as positive, so the noise threshold lies below a tenth of a cent.
TEST(AmountComparisonTest, NoiseBelowACentIsZero) {
  EXPECT_FALSE(IsPositiveAmount(10 * 0.3 - 3.00));
  EXPECT_FALSE(IsNegativeAmount(3.00 - 10 * 0.3));
  EXPECT_TRUE(IsPositiveAmount(0.001));
  EXPECT_TRUE(IsNegativeAmount(-0.001));
}

}  // namespace
}  // namespace zorvane
