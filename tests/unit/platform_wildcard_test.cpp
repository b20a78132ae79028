#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"

namespace {

struct Case {
  const char* name;
  const char* mask;
  bool matches;
};

class WildcardTest : public testing::TestWithParam<Case> {};

TEST_P(WildcardTest, MatchesAsWindowsNamesDo) {
  const Case& c = GetParam();
  EXPECT_EQ(platform::WildcardMatch(c.name, c.mask), c.matches) << c.name << " against " << c.mask;
}

INSTANTIATE_TEST_SUITE_P(
    Masks, WildcardTest,
    testing::Values(Case{"bon.txt", "", true}, Case{"bon.txt", "*", true}, Case{"bon", "*.*", true},
                    // A star and a plain tail, in any case, and only at the end.
                    Case{"bon.txt", "*.txt", true}, Case{"BON.TXT", "*.txt", true}, Case{"bon.txtx", "*.txt", false},
                    Case{"txt", "*.txt", false}, Case{".txt", "*.txt", true}, Case{"a.txt.bak", "*.txt", false},
                    Case{"bonţ.txt", "*ţ.txt", true}, Case{"bont.txt", "*ţ.txt", false},
                    // The tail stands for whole characters: one whose last byte looks like
                    // the tail's first does not end in it.
                    Case{"\xC3.txt", "*.txt", false}, Case{"a\xC3.txt", "*.txt", false}, Case{"bon.txt", "bon.*", true},
                    Case{"bon1.txt", "bon?.txt", true}, Case{"bonţ.txt", "bon?.txt", true},
                    Case{"bon12.txt", "bon?.txt", false}, Case{"bon", "*.", true}, Case{"bon.txt", "*.", false},
                    Case{"bon.txt", "*.txt ", false}, Case{"raspuns.txt", "r*s.t?t", true}));

}  // namespace
