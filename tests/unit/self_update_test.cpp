/*
 * Tests how UpdatePending decides whether zorvaneupdate.dat should replace zorvane.dat, and what
 * WriteUpdateScript writes for the swap. UpdatePending compares fingerprints of the two images. It
 * holds back, with a single log line, an update that is not a whole program or is still held open
 * by its writer. Every fixture roots a Server at a fresh TestFolder, so each test only writes the
 * image files, calls the function and reads back the folder and its log.log.
 */
#include "server/self_update.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "support/programs.h"
#include "support/test_folder.h"

namespace zorvane {
namespace {

using testing_support::TestFolder;

// A whole program image of this system: one of the test tools.
const std::string& WholeImage() {
  // Read once and shared by every case: a real program binary, so it counts as whole. Tests append
  // a suffix to make two images differ while both stay whole.
  static const std::string bytes = [] {
    std::string read;
    platform::ReadWholeFile(platform::PathOf(testing_support::ProgramPath(testing_support::Executable("exit_with"))),
                            read);
    return read;
  }();
  return bytes;
}

class UpdatePendingTest : public testing::Test {
 protected:
  bool Pending() { return UpdatePending(server); }
  std::string Log() const { return folder.Read("log.log"); }
  // The log holds this one line and nothing else.
  void ExpectOnlyLogLine(const std::string& text) const {
    const std::string log = Log();
    // The tail from the first " :> " must equal exactly one line, so whatever the log writes
    // before the marker is ignored and any second line fails the check.
    const auto at = log.find(" :> ");
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.substr(at), " :> " + text + "\r\n");
  }

  TestFolder folder;
  platform::TestClock clock;
  OperatorInterface ui;
  // Declared after folder, clock and ui, because members are built in declaration order and the
  // Server needs all three.
  Server server{clock, ui, folder.text()};
};

struct FingerprintCase {
  const char* name;
  // Each suffix is appended to WholeImage(), so every written file is a whole program.
  std::optional<std::string> image;   // appended to a whole image; none: no file
  std::optional<std::string> update;  // the same
  bool pending;
  friend void PrintTo(const FingerprintCase& c, std::ostream* os) { *os << c.name; }
};

class UpdateFingerprintTest : public UpdatePendingTest, public testing::WithParamInterface<FingerprintCase> {};

TEST_P(UpdateFingerprintTest, ComparesTheFingerprintsOfWholeImages) {
  if (GetParam().image) folder.Write("zorvane.dat", WholeImage() + *GetParam().image);
  if (GetParam().update) folder.Write("zorvaneupdate.dat", WholeImage() + *GetParam().update);

  // "SameSizeDifferentBytes" shows the comparison looks at bytes, not only size. A missing
  // zorvane.dat with an update present counts as pending, and no update at all never does.
  EXPECT_EQ(Pending(), GetParam().pending);
  // The test itself never moves an image, and a whole released one is no news for the log.
  EXPECT_EQ(folder.Exists("zorvaneupdate.dat"), GetParam().update.has_value());
  EXPECT_EQ(Log(), "");
}

INSTANTIATE_TEST_SUITE_P(Images, UpdateFingerprintTest,
                         testing::Values(FingerprintCase{"NoUpdateImage", "old", std::nullopt, false},
                                         FingerprintCase{"Identical", "same", "same", false},
                                         FingerprintCase{"Different", "old", "new", true},
                                         FingerprintCase{"SameSizeDifferentBytes", "aaa", "aab", true},
                                         FingerprintCase{"ImageMissing", std::nullopt, "new", true},
                                         FingerprintCase{"NeitherPresent", std::nullopt, std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BrokenCase {
  const char* name;
  std::string update;  // differs from the running image
  friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

class UpdateBrokenTest : public UpdatePendingTest, public testing::WithParamInterface<BrokenCase> {};

// A differing but incomplete update is not pending. It is left in place, no swap script is
// written, and the reason is logged once.
TEST_P(UpdateBrokenTest, ImageThatIsNotAWholeProgramWaitsWithOneLogLine) {
  folder.Write("zorvane.dat", WholeImage());
  folder.Write("zorvaneupdate.dat", GetParam().update);

  EXPECT_FALSE(Pending());

  EXPECT_TRUE(folder.Exists("zorvaneupdate.dat"));
  EXPECT_FALSE(folder.Exists("update.cmd") || folder.Exists("update.sh"));
  ExpectOnlyLogLine("Actualizarea amanata: zorvaneupdate.dat nu este un program intreg");
}

// Truncations at half, at the first 1024 bytes and one byte short, an empty file, and a short text
// with no program body.
INSTANTIATE_TEST_SUITE_P(Images, UpdateBrokenTest,
                         testing::Values(BrokenCase{"CutInHalf", WholeImage().substr(0, WholeImage().size() / 2)},
                                         BrokenCase{"OnlyTheHeaders", WholeImage().substr(0, 1024)},
                                         BrokenCase{"CutAtTheLastByte",
                                                    WholeImage().substr(0, WholeImage().size() - 1)},
                                         BrokenCase{"Empty", ""}, BrokenCase{"NotAProgram", "MZ new"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdatePendingTest, ImageHeldByItsWriterWaitsUntilReleased) {
  folder.Write("zorvane.dat", WholeImage() + "old");
  folder.Write("whole.dat", WholeImage() + "new");
  platform::StartOptions options;
  options.hidden = true;
  // The helper is given the update path, a release flag file, a number and the source to copy.
  ASSERT_TRUE(platform::StartProgram(testing_support::ProgramPath("hold_open"),
                                     testing_support::QuoteParameters({folder / "zorvaneupdate.dat", folder / "release",
                                                                       "30000", folder / "whole.dat"}),
                                     options));
  ASSERT_TRUE(testing_support::WaitFor(
      [&] {
        // The copy is complete at the whole image plus the 3 bytes of "new". From then on only the
        // helper's open handle separates it from a pending update.
        return platform::FileSize(platform::PathOf(folder / "zorvaneupdate.dat")) ==
               static_cast<std::int64_t>(WholeImage().size()) + 3;
      },
      20000))
      << "the writer never wrote";

  // A complete but still held file is refused with the "still written" line.
  EXPECT_FALSE(Pending());
  ExpectOnlyLogLine("Actualizarea amanata: zorvaneupdate.dat este inca scris");

  // Creating the release file lets the helper let go. After that the same image becomes pending.
  folder.Write("release", "");
  EXPECT_TRUE(testing_support::WaitFor(
      [&] { return platform::IsReleasedByWriter(platform::PathOf(folder / "zorvaneupdate.dat")); }, 20000));
  EXPECT_TRUE(Pending());
}

class UpdateScriptTest : public testing::Test {
 protected:
  // The platform is told by its path separator, which decides which script name and body are
  // expected.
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
  // The old image is deleted before the rename so the name zorvane.dat is free. The pauses come
  // before and after the restart, and the script deletes itself last.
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
    // The restarted program is detached with setsid when present, else nohup, with all streams
    // redirected, so it outlives the script that starts it.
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
  // The leftover is longer than any new script, so an exact match below also proves no old bytes
  // remain past the new end.
  folder.Write(ScriptName(), "old script that is much longer than the new one would ever be, really");
  ASSERT_TRUE(platform::SetFileAttributes(platform::PathOf(folder / ScriptName()),
                                          platform::AttrHidden | platform::AttrReadOnly));
  // The reference text comes from a fresh Server in another folder, where no earlier script
  // exists.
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
