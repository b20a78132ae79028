/*
 * Runs small helper programs built beside the tests to check process start, exit codes,
 * command-line quoting and splitting, and named mutexes across processes. RunTool wraps RunAndWait
 * on a helper found by ProgramPath; StartProgram is called directly where its options matter.
 * SplitCommandLine and QuoteParameters are checked as a pair, so that every quoted text splits
 * back into the same parameters. The mutex tests build a name from the temporary folder's path,
 * and they read the exit code of mutex_probe to tell whether the mutex is held.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/named_mutex.h"
#include "platform/process.h"
#include "support/programs.h"
#include "support/test_folder.h"

namespace {

using testing_support::ProgramPath;
using testing_support::QuoteParameters;
using testing_support::TestFolder;

// A non-empty folder becomes the tool's working folder; the tool's exit code is returned.
int RunTool(const std::string& tool, const std::vector<std::string>& parameters, const std::string& folder = "") {
  return testing_support::RunAndWait(ProgramPath(tool), parameters, folder);
}

TEST(PlatformProcess, WaitingGivesTheExitCode) {
  EXPECT_EQ(RunTool("exit_with", {"0"}), 0);
  EXPECT_EQ(RunTool("exit_with", {"7"}), 7);
  EXPECT_EQ(RunTool("exit_with", {"183"}), 183);
}

TEST(PlatformProcess, BareNameIsFoundBesideTheRunningProgram) {
  TestFolder folder;  // a working folder without the program in it
  int exitCode = -1;
  platform::StartOptions options;
  options.wait = true;
  options.hidden = true;
  options.workingFolder = folder.text();
  // The bare name has to be found beside the test program, because the working folder does not
  // hold it.
  ASSERT_TRUE(platform::StartProgram("exit_with", "5", options, &exitCode));
  EXPECT_EQ(exitCode, 5);
}

TEST(PlatformProcess, SystemShellIsNamedByItsFullPathAndRuns) {
  const std::string shell = platform::SystemShell();
  EXPECT_TRUE(platform::IsAbsolutePathText(shell)) << shell;
  EXPECT_TRUE(platform::FileExists(platform::PathOf(shell))) << shell;
  TestFolder folder;
  int exitCode = -1;
  platform::StartOptions options;
  options.wait = true;
  options.hidden = true;
  options.workingFolder = folder.text();
  ASSERT_TRUE(
      platform::StartProgram(shell, testing_support::OnWindows() ? "/c exit 3" : "-c \"exit 3\"", options, &exitCode));
  EXPECT_EQ(exitCode, 3);
}

TEST(PlatformProcess, MissingProgramDoesNotStart) {
  TestFolder folder;
  int exitCode = 12345;
  platform::StartOptions options;
  options.wait = true;
  EXPECT_FALSE(platform::StartProgram(folder / "missing", "", options, &exitCode));
  // On failure exitCode is left untouched, so 12345 stays.
  EXPECT_EQ(exitCode, 12345);
  EXPECT_FALSE(platform::ShellOpen(folder / "missing.txt", ""));
}

TEST(PlatformProcess, QuotedParametersArriveIntactInTheWorkingFolder) {
  TestFolder folder;
  // Spaces, empty text, trailing backslashes, embedded quotes, runs of backslashes before a quote
  // and a tab must each survive quoting.
  const std::vector<std::string> parameters = {
      "C:\\pos\\bon 1.txt",  "1",        "",     "ăîșț nota", "x\\y", "C:\\pos\\", "a\"b",
      "\\\\server\\share\\", "x\\\\\"y", "\\\"", "tab\there"};
  ASSERT_EQ(RunTool("record_args", parameters, folder.text()), 0);
  const std::string recorded = folder.Read("record_args.txt");
  ASSERT_FALSE(recorded.empty()) << "nothing written in the working folder";
  std::string expected;
  for (const auto& parameter : parameters) expected += parameter + "\n";
  // The first recorded line is skipped; the rest must hold one parameter per line, in order.
  EXPECT_EQ(recorded.substr(recorded.find('\n') + 1), expected);
}

TEST(PlatformProcess, StartWithoutWaitingReturnsAtOnce) {
  TestFolder folder;
  platform::StartOptions options;
  options.hidden = true;
  options.workingFolder = folder.text();
  // Without options.wait the call returns before the child ends, so the test waits up to 20000 ms
  // for the file to appear.
  ASSERT_TRUE(platform::StartProgram(ProgramPath("record_args"), QuoteParameters({"later"}), options));
  EXPECT_TRUE(testing_support::WaitFor([&] { return folder.Exists("record_args.txt"); }, 20000));
}

// A mutex name of its own for each test run, so parallel runs never meet.
std::string UniqueName(const TestFolder& folder) {
  return "zorvane-test-mutex-" + std::to_string(std::hash<std::string>{}(folder.text()));
}

struct SplitCase {
  std::string line;
  std::vector<std::string> parameters;
};

class SplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, WindowsRules) { EXPECT_EQ(platform::SplitCommandLine(GetParam().line), GetParam().parameters); }

// Traced: in "a\"b c\"d e" the quoted and unquoted pieces join into "ab cd"; in "\"C:\\pos\\\\\"
// x" the two backslashes before the closing quote become one; "\"open end" ends inside quotes and
// still gives one parameter.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitTest,
    testing::Values(SplitCase{"", {}}, SplitCase{"  \t ", {}}, SplitCase{"Z", {"Z"}},
                    SplitCase{" C   15\t", {"C", "15"}},
                    SplitCase{"\"C:\\pos\\bon 1.txt\" 1", {"C:\\pos\\bon 1.txt", "1"}},
                    SplitCase{"\"C:\\pos\\bon 1.txt\" \"1\"", {"C:\\pos\\bon 1.txt", "1"}},
                    SplitCase{"a\"b c\"d e", {"ab cd", "e"}}, SplitCase{"\"\" x", {"", "x"}},
                    SplitCase{"C:\\pos\\ x", {"C:\\pos\\", "x"}},        // backslashes without a quote stay
                    SplitCase{"\"C:\\pos\\\\\" x", {"C:\\pos\\", "x"}},  // 2n backslashes before a quote: n
                    SplitCase{"a\\\"b", {"a\"b"}},                       // 2n+1: n and a literal quote
                    SplitCase{"\"say \"\"hi\"\"\"", {"say \"hi\""}},     // doubled quote inside quotes
                    SplitCase{"\"open end", {"open end"}}));

struct QuoteCase {
  std::vector<std::string> parameters;
  std::string text;
};

class QuoteTest : public testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteTest, QuotedTextSplitsBackIntoTheSameParameters) {
  EXPECT_EQ(platform::QuoteParameters(GetParam().parameters), GetParam().text);
  EXPECT_EQ(platform::SplitCommandLine(GetParam().text), GetParam().parameters);
}

INSTANTIATE_TEST_SUITE_P(
    Parameters, QuoteTest,
    testing::Values(QuoteCase{{}, ""}, QuoteCase{{""}, "\"\""}, QuoteCase{{"a b", "1"}, "\"a b\" \"1\""},
                    QuoteCase{{"C:\\pos\\", "1"}, "\"C:\\pos\\\\\" \"1\""},           // the closing quote stays one
                    QuoteCase{{"\\\\server\\share\\"}, "\"\\\\server\\share\\\\\""},  // only the last run doubles
                    QuoteCase{{"a\"b"}, "\"a\\\"b\""}, QuoteCase{{"x\\\\\"y"}, "\"x\\\\\\\\\\\"y\""},
                    QuoteCase{{"C:\\pos\\", ""}, "\"C:\\pos\\\\\" \"\""}));

TEST(PlatformNamedMutex, HolderInAnotherProcessIsSeenUntilItEnds) {
  TestFolder folder;
  const std::string name = UniqueName(folder);
  platform::StartOptions options;
  options.hidden = true;
  // hold_mutex is started without waiting and is given the name, the release file and 30000.
  ASSERT_TRUE(
      platform::StartProgram(ProgramPath("hold_mutex"), QuoteParameters({name, folder / "release", "30000"}), options));
  // mutex_probe: 1 while another program holds the mutex.
  ASSERT_TRUE(testing_support::WaitFor([&] { return RunTool("mutex_probe", {name}) == 1; }, 20000));
  {
    // Opening the same name while the helper holds it reports that it already existed, not that it
    // was created.
    const platform::NamedMutex second(name);
    EXPECT_TRUE(second.alreadyExisted());
    EXPECT_FALSE(second.created());
  }
  // Writing the release file lets the helper end.
  folder.Write("release", "");
  // The holder ends without letting go; the system frees the mutex with the process.
  EXPECT_TRUE(testing_support::WaitFor([&] { return RunTool("mutex_probe", {name}) == 0; }, 20000));
}

TEST(PlatformNamedMutex, OwnMutexIsSeenByOthersAndFreedAtDestruction) {
  TestFolder folder;
  const std::string name = UniqueName(folder);
  {
    const platform::NamedMutex mutex(name);
    EXPECT_TRUE(mutex.created());
    EXPECT_FALSE(mutex.alreadyExisted());
    EXPECT_EQ(RunTool("mutex_probe", {name}), 1);
    // With this process holding the mutex, hold_mutex given 0 exits with 1.
    EXPECT_EQ(RunTool("hold_mutex", {name, folder / "release", "0"}), 1);
  }
  // Leaving the scope destroyed the NamedMutex, so the probe now finds the mutex free.
  EXPECT_EQ(RunTool("mutex_probe", {name}), 0);
}

}  // namespace
