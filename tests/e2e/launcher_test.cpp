// The launcher passes its parameters on to "zorvane.dat" found beside it, and the
// server works in the launcher's working folder. A recording program stands in for
// the server image.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/programs.h"
#include "support/test_folder.h"

namespace {

using testing_support::TestFolder;

struct LauncherCase {
  const char* name;
  std::vector<std::string> parameters;
  friend void PrintTo(const LauncherCase& c, std::ostream* os) { *os << c.name; }
};

class LauncherTest : public testing::TestWithParam<LauncherCase> {};

TEST_P(LauncherTest, StartsTheImageBesideItWithTheSameParametersInItsWorkingFolder) {
  TestFolder programs, work;
  const std::string launcher = testing_support::Executable("zorvane");
  ASSERT_TRUE(testing_support::CopyProgram(launcher, programs.text(), launcher));
  ASSERT_TRUE(testing_support::CopyProgram(testing_support::Executable("record_args"), programs.text(), "zorvane.dat"));

  // The launcher does not wait for the server: its own exit code carries nothing.
  testing_support::RunAndWait(programs / launcher, GetParam().parameters, work.text());
  ASSERT_TRUE(testing_support::WaitFor([&] { return work.Exists("record_args.txt"); }, 10000));

  std::string expected = work.text() + "\n";
  for (const auto& parameter : GetParam().parameters) expected += parameter + "\n";
  EXPECT_EQ(work.Read("record_args.txt"), expected);
  EXPECT_FALSE(programs.Exists("record_args.txt"));
}

INSTANTIATE_TEST_SUITE_P(Parameters, LauncherTest,
                         testing::Values(LauncherCase{"FileAndPrintType", {"C:\\pos\\bon 1.txt", "1"}},
                                         LauncherCase{"None", {}},
                                         LauncherCase{"EmptyAndBlanks", {"z", "", "  two  blanks  "}},
                                         // A backslash before the closing quote must not swallow it.
                                         LauncherCase{"FolderEndingInBackslash", {"C:\\pos\\", "1"}},
                                         LauncherCase{"ShareEndingInBackslash", {"\\\\server\\share\\", "a b"}},
                                         LauncherCase{"EmbeddedQuotes", {"a\"b", "x\\\\\"y", "\""}},
                                         LauncherCase{"EmptyLast", {"C:\\pos\\", ""}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
