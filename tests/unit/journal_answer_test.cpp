// Decoding the printer's answer to a journal read: hexadecimal bytes to document text.
#include "device/journal_answer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zorvane {
namespace {

// One answer as the printer sends it, and the text it must decode to; name also names the test and
// prints a failing case.
struct AnswerCase {
  const char* name;
  const char* answer;
  const char* text;
  // Prints only the name, so a failing case is reported by its name instead of by its bytes.
  friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }
};

class JournalAnswerTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(JournalAnswerTest, DecodesTheDocumentText) {
  EXPECT_EQ(DecodeJournalAnswer(GetParam().answer), GetParam().text);
}

// The cases trace the framing. A line starts at a 02 53 pair and ends at 0A, and the first two and
// the last two of its fields are dropped, so 02 53 30 31 4F 4B 39 39 0A gives OK. A field counts
// only when a blank follows it, and zero bytes vanish. Hex digits may be lower case, and a long
// field is read by its last two digits.
INSTANTIATE_TEST_SUITE_P(
    Answers, JournalAnswerTest,
    testing::Values(AnswerCase{"OneLine", "02 53 41 42 43 44 45 46 0A 00 ", "CD\r\n"},
                    AnswerCase{"LastFieldWithoutBlankIsNotRead", "02 53 41 42 43 44 45 46 0A 00", "CD\r\n"},
                    AnswerCase{"LineEndWithoutBlankIsNotRead", "02 53 41 42 43 44 45 46 0A", ""},
                    AnswerCase{"StartsAtTheFirst0253", "30 31 0A 02 53 41 42 58 59 45 46 0A ", "XY\r\n"},
                    AnswerCase{"NoStartNoText", "30 31 32 0A ", ""},
                    AnswerCase{"TwoLinesEachFramed",
                               "02 53 30 31 54 4F 54 41 4C 39 39 0A 02 53 30 32 53 55 4D 41 39 39 0A ",
                               "TOTAL\r\nSUMA\r\n"},
                    AnswerCase{"TextAfterTheLastLineEndIsDropped", "02 53 30 31 4F 4B 39 39 0A 02 53 30 32 ", "OK\r\n"},
                    AnswerCase{"ShortLineGivesAnEmptyLine", "02 53 30 0A 02 53 30 31 41 39 39 0A ", "\r\nA\r\n"},
                    AnswerCase{"ZeroBytesAreDropped", "02 53 00 30 31 00 4F 4B 39 39 0A ", "OK\r\n"},
                    AnswerCase{"AnsiLettersBecomeUtf8", "02 53 30 31 BA FE 39 39 0A ", "\xC5\x9F\xC5\xA3\r\n"},
                    AnswerCase{"LowerCaseDigits", "02 53 30 31 4f 6b 39 39 0a ", "Ok\r\n"},
                    AnswerCase{"LongFieldCountsByItsLastTwoDigits",
                               "02 53 30 31 FFFFFFFFFFFFFFFFFFFF4F 0000000000000000006B 39 39 0A ", "Ok\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvane
