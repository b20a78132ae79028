/*
 * Checks the text helpers used to read settings and build names: integer and real parsing,
 * backslash collapsing, trimming, ASCII upper-casing, zero padding and replacement. Each test
 * feeds literal inputs and compares exact results, and the two number readers use tables of cases.
 */
#include "server/text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace zorvane {
namespace {

struct IntegerCase {
  const char* text;
  std::int32_t expected;
};

TEST(TextTest, IntegerValueReadsTheLeadingNumber) {
  // Values wrap to 32 bits. 2147483648 becomes INT32_MIN. 4294967297 is 2^32+1 and keeps only 1.
  // -4294967295 is -(2^32-1), which also leaves 1.
  const IntegerCase cases[] = {
      {"7", 7},
      {"  42", 42},
      {"\t-15x", -15},
      {"+8", 8},
      {"115200 baud", 115200},
      {"12 34", 12},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {"- 5", 0},
      {"x12", 0},
      {"2147483647", 2147483647},
      {"2147483648", -2147483647 - 1},  // kept in 32 bits
      {"4294967297", 1},
      {"-4294967295", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(IntegerValue(c.text), c.expected) << '"' << c.text << '"';
}

struct RealCase {
  const char* text;
  double expected;
};

TEST(TextTest, RealValueReadsADecimalNumberWithAPoint) {
  // Only a point marks decimals: "1,5" stops at the comma and gives 1, "1e3" stops at the e and
  // gives 1, and nan and inf are not read.
  const RealCase cases[] = {
      {"100", 100}, {"12.5", 12.5}, {" -0.25", -0.25}, {"+3.5 lei", 3.5}, {".5", 0.5}, {"1,5", 1},
      {"1e3", 1},   {"", 0},        {"abc", 0},        {"nan", 0},        {"inf", 0},  {"-", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(RealValue(c.text), c.expected) << '"' << c.text << '"';
}

TEST(TextTest, RealValueIgnoresTheNumericLocale) {
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  // Romanian writes decimals with a comma; a configured "12.5" must stay 12.5 there too.
  const bool switched = std::setlocale(LC_NUMERIC, "ro_RO.UTF-8") || std::setlocale(LC_NUMERIC, "Romanian") ||
                        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  // The value is read while the comma locale is active but checked only after the restore.
  const double value = RealValue("12.5");
  std::setlocale(LC_NUMERIC, previous.c_str());
  // When none of the three locales exists, the reading proves nothing, so the test skips instead
  // of passing.
  if (!switched) GTEST_SKIP() << "no locale with a decimal comma on this machine";
  EXPECT_DOUBLE_EQ(value, 12.5);
}

TEST(TextTest, CollapseDoubledBackslashesWorksLeftToRight) {
  EXPECT_EQ(CollapseDoubledBackslashes(R"(C:\\Casa\\Bonuri)"), R"(C:\Casa\Bonuri)");
  EXPECT_EQ(CollapseDoubledBackslashes(R"(\\server\share)"), R"(\server\share)");
  // Pairs collapse from the left: in a\\\b the first two backslashes become one and the third is
  // kept, which gives a\\b.
  EXPECT_EQ(CollapseDoubledBackslashes(R"(a\\\b)"), R"(a\\b)");
  EXPECT_EQ(CollapseDoubledBackslashes(R"(a\\\\b)"), R"(a\\b)");
  EXPECT_EQ(CollapseDoubledBackslashes(R"(a\b)"), R"(a\b)");
}

TEST(TextTest, TrimRemovesSpacesAndTabsOnly) {
  EXPECT_EQ(Trim("  a b\t"), "a b");
  EXPECT_EQ(Trim("\t \t"), "");
  EXPECT_EQ(Trim(""), "");
  EXPECT_EQ(Trim("x"), "x");
  // Only spaces and tabs are trimmed, so a carriage return stays at the end.
  EXPECT_EQ(Trim(" a\r"), "a\r");
}

TEST(TextTest, UpperChangesAsciiLettersOnly) { EXPECT_EQ(Upper("abc-z9 Ăș"), "ABC-Z9 Ăș"); }

TEST(TextTest, ZeroPaddedWritesAtLeastTheWidth) {
  EXPECT_EQ(ZeroPadded(42, 4), "0042");
  EXPECT_EQ(ZeroPadded(0, 5), "00000");
  EXPECT_EQ(ZeroPadded(123456, 4), "123456");
  // The minus sign counts toward the width, so -1 at width 4 is -001.
  EXPECT_EQ(ZeroPadded(-1, 4), "-001");
}

TEST(TextTest, ReplaceAllReplacesEveryOccurrence) {
  EXPECT_EQ(ReplaceAll("com7com", "com", ""), "7");
  EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
  // An empty pattern matches nothing, and the text comes back as it was.
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
}

}  // namespace
}  // namespace zorvane
