// Characters of UTF-8 text: counting, cutting and padding never split a letter, and
// broken bytes become U+FFFD.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/utf8.h"

namespace {

// One text and what each function must give for it, all compared byte for byte.
struct Utf8Case {
  const char* name;
  std::string text;
  std::size_t characters;
  // Three characters, not three bytes: for "ăâî" that is six bytes, and a broken byte counts as
  // one character.
  std::string first3;    // FirstCharacters(text, 3)
  // Short texts are padded with spaces to five characters ("" gives five spaces) and long ones cut
  // after five, so "Paine alba" gives "Paine".
  std::string fitted5;   // PaddedOrCut(text, 5)
  // Each broken sequence becomes EF BF BD; in "Surrogate" the counting functions take the first
  // three bytes as one character while the repair turns them into three replacement characters.
  std::string repaired;  // ValidUtf8(text)
};

class PlatformUtf8Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(PlatformUtf8Test, CountsCutsPadsAndRepairsByCharacters) {
  const Utf8Case& c = GetParam();
  EXPECT_EQ(platform::CharacterCount(c.text), c.characters);
  EXPECT_EQ(platform::FirstCharacters(c.text, 3), c.first3);
  EXPECT_EQ(platform::PaddedOrCut(c.text, 5), c.fitted5);
  EXPECT_EQ(platform::ValidUtf8(c.text), c.repaired);
  // The text counts as valid exactly when repairing it leaves it unchanged.
  EXPECT_EQ(platform::IsValidUtf8(c.text), c.repaired == c.text);
  const std::vector<std::string_view> characters = platform::Characters(c.text);
  EXPECT_EQ(characters.size(), c.characters);
  // Positions read one character at a time give back the text, and its first three.
  std::string joined;
  std::string first3;
  // Joining the pieces must give back every byte, broken ones included, so no piece overlaps
  // another or skips a byte.
  for (std::size_t i = 0; i < characters.size(); ++i) {
    joined.append(characters[i]);
    if (i < 3) first3.append(characters[i]);
  }
  EXPECT_EQ(joined, c.text);
  EXPECT_EQ(first3, c.first3);
}

INSTANTIATE_TEST_SUITE_P(Texts, PlatformUtf8Test,
                         testing::Values(Utf8Case{"Empty", "", 0, "", "     ", ""},
                                         Utf8Case{"Ascii", "Paine alba", 10, "Pai", "Paine", "Paine alba"},
                                         Utf8Case{"RomanianLetters", "ăâîșțȘȚ", 7, "ăâî", "ăâîșț", "ăâîșțȘȚ"},
                                         Utf8Case{"AcuteAndCedilla", "a´ş", 3, "a´ş", "a´ş  ", "a´ş"},
                                         Utf8Case{"ThreeAndFourBytes", "€\xF0\x9F\x99\x82x", 3, "€\xF0\x9F\x99\x82x",
                                                  "€\xF0\x9F\x99\x82x  ", "€\xF0\x9F\x99\x82x"},
                                         Utf8Case{"CutLetterAtTheEnd", "ab\xC8", 3, "ab\xC8", "ab\xC8  ",
                                                  "ab\xEF\xBF\xBD"},
                                         Utf8Case{"StrayContinuationAndAnsiByte", "\x99x\xE3y", 3, "\x99x\xE3y",
                                                  "\x99x\xE3y  ", "\xEF\xBF\xBDx\xEF\xBF\xBDy"},
                                         Utf8Case{"Surrogate", "\xED\xA0\x80z", 2, "\xED\xA0\x80z", "\xED\xA0\x80z   ",
                                                  "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One code point of each encoded length, one to four bytes, appended in order to the same string.
TEST(PlatformUtf8, CodePointsOfEveryLength) {
  std::string text;
  for (std::uint32_t codePoint : {0x41u, 0x103u, 0x20ACu, 0x1F642u}) platform::AppendUtf8(text, codePoint);
  EXPECT_EQ(text, "Aă€\xF0\x9F\x99\x82");
}

}  // namespace
