#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace {

// Windows-1250 bytes of ă â î ş ţ Ă Â Î Ş Ţ. Under Wine the tests run with
// LC_ALL=ro_RO.UTF-8, which makes it the system code page.
constexpr const char* kRomanianAnsi = "\xE3\xE2\xEE\xBA\xFE\xC3\xC2\xCE\xAA\xDE";

TEST(PlatformCodePage, CommaBelowBecomesCedillaInAnsi) {
  EXPECT_EQ(platform::Utf8ToAnsi("ăâîșțĂÂÎȘȚ"), kRomanianAnsi);
  EXPECT_EQ(platform::Utf8ToAnsi("ăâîşţĂÂÎŞŢ"), kRomanianAnsi);
}

TEST(PlatformCodePage, AnsiReadsBackWithCedilla) { EXPECT_EQ(platform::AnsiToUtf8(kRomanianAnsi), "ăâîşţĂÂÎŞŢ"); }

TEST(PlatformCodePage, AsciiAndEmptyPassUnchanged) {
  const std::string line = "S,1,______,_,__;Paine 1.00;\r\n";
  EXPECT_EQ(platform::Utf8ToAnsi(line), line);
  EXPECT_EQ(platform::AnsiToUtf8(line), line);
  EXPECT_EQ(platform::Utf8ToAnsi(""), "");
  EXPECT_EQ(platform::AnsiToUtf8(""), "");
}

TEST(PlatformCodePage, MissingCharacterIsReplacedNotDropped) {
  const std::string ansi = platform::Utf8ToAnsi(
      "a\xE4\xB8\xAD"
      "b");  // a, a CJK letter, b
  ASSERT_EQ(ansi.size(), 3u);
  EXPECT_EQ(ansi.front(), 'a');
  EXPECT_EQ(ansi.back(), 'b');
}

}  // namespace
