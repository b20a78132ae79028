#include "server/self_update.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "support/test_folder.h"

namespace zorvane {
namespace {

using testing_support::TestFolder;

struct PendingCase {
  const char* name;
  std::optional<std::string> image;
  std::optional<std::string> update;
  bool pending;
  friend void PrintTo(const PendingCase& c, std::ostream* os) { *os << c.name; }
};

class UpdatePendingTest : public testing::TestWithParam<PendingCase> {};

TEST_P(UpdatePendingTest, ComparesTheFingerprints) {
  TestFolder folder;
  platform::TestClock clock;
  OperatorInterface ui;
  Server server(clock, ui, folder.text());
  if (GetParam().image) folder.Write("zorvane.dat", *GetParam().image);
  if (GetParam().update) folder.Write("zorvaneupdate.dat", *GetParam().update);

  EXPECT_EQ(UpdatePending(server), GetParam().pending);
  // The test itself never moves an image.
  EXPECT_EQ(folder.Exists("zorvaneupdate.dat"), GetParam().update.has_value());
}

INSTANTIATE_TEST_SUITE_P(Images, UpdatePendingTest,
                         testing::Values(PendingCase{"NoUpdateImage", "MZ old", std::nullopt, false},
                                         PendingCase{"Identical", "MZ same", "MZ same", false},
                                         PendingCase{"Different", "MZ old", "MZ new", true},
                                         PendingCase{"SameSizeDifferentBytes", "MZ aaa", "MZ aab", true},
                                         PendingCase{"ImageMissing", std::nullopt, "MZ new", true},
                                         PendingCase{"BothEmpty", "", "", false},
                                         PendingCase{"NeitherPresent", std::nullopt, std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class UpdateScriptTest : public testing::Test {
 protected:
  static bool OnWindows() { return platform::PathSeparator() == '\\'; }
  static std::string ScriptName() { return OnWindows() ? "update.cmd" : "update.sh"; }

  TestFolder folder;
  platform::TestClock clock;
  OperatorInterface ui;
  Server server{clock, ui, folder.text()};
};

TEST_F(UpdateScriptTest, WritesTheSwapScriptIntoTheWorkingFolder) {
  const std::string path = WriteUpdateScript(server);

  EXPECT_EQ(path, folder / ScriptName());
  if (OnWindows()) {
    EXPECT_EQ(folder.Read(ScriptName()),
              "@echo off\r\n"
              "@ping -n 3 localhost > nul\r\n"
              "@del /Q /F zorvane.dat\r\n"
              "@ren zorvaneupdate.dat zorvane.dat\r\n"
              "@ping -n 3 localhost > nul\r\n"
              "@zorvane.exe\r\n"
              "@ping -n 3 localhost > nul\r\n"
              "@del /Q /F update.cmd\r\n");
  } else {
    EXPECT_EQ(folder.Read(ScriptName()),
              "#!/bin/sh\n"
              "sleep 2\n"
              "rm -f zorvane.dat\n"
              "mv zorvaneupdate.dat zorvane.dat\n"
              "sleep 2\n"
              "if command -v setsid >/dev/null 2>&1; then\n"
              "  setsid ./zorvane </dev/null >/dev/null 2>&1 &\n"
              "else\n"
              "  nohup ./zorvane </dev/null >/dev/null 2>&1 &\n"
              "fi\n"
              "sleep 2\n"
              "rm -f update.sh\n");
  }
}

TEST_F(UpdateScriptTest, ReplacesAScriptLeftHiddenAndReadOnly) {
  folder.Write(ScriptName(), "old script that is much longer than the new one would ever be, really");
  ASSERT_TRUE(platform::SetFileAttributes(platform::PathOf(folder / ScriptName()),
                                          platform::AttrHidden | platform::AttrReadOnly));
  const std::string expected = [&] {
    TestFolder other;
    Server fresh(clock, ui, other.text());
    WriteUpdateScript(fresh);
    return other.Read(ScriptName());
  }();

  WriteUpdateScript(server);

  EXPECT_EQ(folder.Read(ScriptName()), expected);
}

}  // namespace
}  // namespace zorvane
