// Answer names of the Datecs-family converters: the pattern's file name without its
// extension, the time masks and "*" expanded, the pattern's folder and extension kept.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "converters/answer_name.h"
#include "platform/paths.h"

namespace zorvane {
namespace {

// One expected expansion. folder and path are written with "/", and Native turns them into native
// separators before the comparison, as it does for pattern and input.
struct NameCase {
  const char* name;
  std::string pattern;  // "/" stands for the separator
  std::string input;
  std::string folder, expanded, extension, path;
  friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

std::string Native(std::string path) {
  for (char& c : path)
    if (c == '/') c = platform::PathSeparator();
  return path;
}

class AnswerNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(AnswerNameTest, Expands) {
  const NameCase& c = GetParam();
  // The fixed time gives each mask a known value. In EveryTimeMask, %yyyy gives 2024, %yy 24, %mm
  // 01, %dd 02, %hh 03, %ii 04 and %ss 05, hence b_2024240102030405. No case uses the 678.
  const AnswerName answer = ExpandAnswerName(Native(c.pattern), Native(c.input), {2024, 1, 2, 3, 4, 5, 678});
  EXPECT_EQ(answer.folder, Native(c.folder));
  EXPECT_EQ(answer.name, c.expanded);
  EXPECT_EQ(answer.extension, c.extension);
  EXPECT_EQ(answer.Path(), Native(c.path));
}

// The case names become the test names. StarTwiceAndInputWithoutExtension shows that only the
// pattern's last dot starts the extension: "*-*.a.b" gives the name bon-bon.a and the extension b.
// MaskInTheInputNameStays shows that masks are expanded in the pattern only, never in the text a
// "*" brings in.
INSTANTIATE_TEST_SUITE_P(Patterns, AnswerNameTest,
                         testing::Values(NameCase{"StarIsTheInputName", "/pos/r/*.out", "/pos/in/bon1.inp", "/pos/r/",
                                                  "bon1", "out", "/pos/r/bon1.out"},
                                         NameCase{"EveryTimeMask", "/r/*_%yyyy%yy%mm%dd%hh%ii%ss.txt", "/in/b.inp",
                                                  "/r/", "b_2024240102030405", "txt", "/r/b_2024240102030405.txt"},
                                         NameCase{"NoExtension", "/r/raspuns", "/in/b.inp", "/r/", "raspuns", "",
                                                  "/r/raspuns"},
                                         NameCase{"StarTwiceAndInputWithoutExtension", "/r/*-*.a.b", "/in/bon", "/r/",
                                                  "bon-bon.a", "b", "/r/bon-bon.a.b"},
                                         NameCase{"MaskInTheInputNameStays", "/r/*.out", "/in/x%mm.inp", "/r/", "x%mm",
                                                  "out", "/r/x%mm.out"}),
                         [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zorvane
