#include "platform/folder_watch.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/files.h"
#include "support/programs.h"
#include "support/test_folder.h"

namespace {

using platform::FolderWatcher;
using platform::PathOf;
using testing_support::TestFolder;
using testing_support::WaitFor;

// Windows reports changes a moment after they happen; Linux at once.
bool Reported(FolderWatcher& watcher, int watch) {
  return WaitFor(
      [&] {
        watcher.Refresh();
        return watcher.Poll(watch) != FolderWatcher::Change::None;
      },
      5000);
}

TEST(PlatformFolderWatch, TellsOfEveryWayAFileArrivesOrLeaves) {
  TestFolder folder;
  ASSERT_TRUE(platform::MakeDirectory(PathOf(folder / "in")));
  folder.Write("outside.txt", "x");
  FolderWatcher watcher;
  const int watch = watcher.Watch(PathOf(folder / "in"));
  ASSERT_GE(watch, 0);
  EXPECT_EQ(watcher.Poll(watch), FolderWatcher::Change::None);

  folder.Write("in/bon.txt", "S|1");
  EXPECT_TRUE(Reported(watcher, watch)) << "written";
  ASSERT_TRUE(platform::RenameFile(PathOf(folder / "outside.txt"), PathOf(folder / "in/moved.txt")));
  EXPECT_TRUE(Reported(watcher, watch)) << "moved in";
  ASSERT_TRUE(platform::ForceDelete(PathOf(folder / "in/bon.txt")));
  EXPECT_TRUE(Reported(watcher, watch)) << "deleted";

  // Neither reading the folder nor a change elsewhere is news for it.
  ASSERT_TRUE(WaitFor(
      [&] {
        platform::SystemClock().SleepMs(100);
        watcher.Refresh();
        return watcher.Poll(watch) == FolderWatcher::Change::None;
      },
      5000))
      << "the folder keeps changing";
  folder.Write("elsewhere.txt", "x");
  std::vector<platform::DirEntry> entries;
  ASSERT_TRUE(platform::ListDirectory(PathOf(folder / "in"), "*", entries));
  EXPECT_TRUE(platform::IsReleasedByWriter(PathOf(folder / "in/moved.txt")));
  platform::SystemClock().SleepMs(100);
  watcher.Refresh();
  EXPECT_EQ(watcher.Poll(watch), FolderWatcher::Change::None);
}

TEST(PlatformFolderWatch, TwoWatchesOfOneFolderEachGetTheNews) {
  TestFolder folder;
  ASSERT_TRUE(platform::MakeDirectory(PathOf(folder / "in")));
  FolderWatcher watcher;
  const int first = watcher.Watch(PathOf(folder / "in"));
  const int second = watcher.Watch(PathOf(folder / "in"));
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);

  folder.Write("in/a.txt", "x");
  EXPECT_TRUE(Reported(watcher, first));
  EXPECT_TRUE(Reported(watcher, second));

  watcher.Unwatch(first);
  EXPECT_EQ(watcher.Poll(first), FolderWatcher::Change::Lost);
  folder.Write("in/b.txt", "x");
  EXPECT_TRUE(Reported(watcher, second)) << "the other watch of the folder goes on";
}

TEST(PlatformFolderWatch, MissingFolderCannotBeWatched) {
  TestFolder folder;
  FolderWatcher watcher;
  EXPECT_EQ(watcher.Watch(PathOf(folder / "missing")), -1);
}

}  // namespace
