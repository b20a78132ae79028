// A real self-update: the server finds a different image beside it, ends at once, and
// its script swaps the images and starts the launcher, which starts the new image (a
// recording program here) in the same working folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/md5.h"
#include "support/programs.h"
#include "support/test_folder.h"

namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::TestFolder;

TEST(SelfUpdate, NewImageReplacesTheServerAndIsStartedThroughTheLauncher) {
  TestFolder folder;
  const std::string launcher = testing_support::Executable("zorvane");
  ASSERT_TRUE(testing_support::CopyProgram(launcher, folder.text(), launcher));
  ASSERT_TRUE(testing_support::CopyProgram("zorvane.dat", folder.text(), "zorvane.dat"));
  ASSERT_TRUE(
      testing_support::CopyProgram(testing_support::Executable("record_args"), folder.text(), "zorvaneupdate.dat"));
  // A shell planted in the server's folder (its working folder too) must not run the script.
  ASSERT_TRUE(testing_support::CopyProgram(testing_support::Executable("record_args"), folder.text(),
                                           testing_support::Executable("cmd")));
  // A read-only image is replaced all the same.
  ASSERT_TRUE(platform::SetFileAttributes(platform::PathOf(folder / "zorvane.dat"), platform::AttrReadOnly));
  const std::string newImage = platform::Md5OfFile(platform::PathOf(folder / "zorvaneupdate.dat"));
  platform::Clock& clock = platform::SystemClock();

  const auto start = clock.MonotonicMs();
  // Started with a command-line action: the update comes first and the action is dropped.
  ASSERT_EQ(testing_support::RunAndWait(folder / "zorvane.dat", {"x"}, folder.text()), 0);
  EXPECT_LT(clock.MonotonicMs() - start, 2000);
  EXPECT_FALSE(folder.Exists("vprinter")) << "the printer was touched before the update";

  ASSERT_TRUE(testing_support::WaitFor([&] { return folder.Exists("record_args.txt"); }, 15000));
  const auto swapped = clock.MonotonicMs() - start;
  EXPECT_GT(swapped, 3000);
  EXPECT_LT(swapped, 9000);
  // The new image ran without parameters, in the server's working folder.
  EXPECT_EQ(folder.Read("record_args.txt"), folder.text() + "\n");
  EXPECT_EQ(platform::Md5OfFile(platform::PathOf(folder / "zorvane.dat")), newImage);
  EXPECT_FALSE(folder.Exists("zorvaneupdate.dat"));
  EXPECT_TRUE(
      testing_support::WaitFor([&] { return !folder.Exists("update.cmd") && !folder.Exists("update.sh"); }, 6000));
}

}  // namespace
