/*
 * Checks FolderWatcher against a real temporary folder. A handle from Watch is passed to Poll,
 * which fills a list of entry names and returns a Change of None, Named, Some or Lost. Wherever
 * fresh news is expected, the tests call Refresh before Poll. Reported keeps polling and gathering
 * names until a change shows up; Polled takes one Poll and throws the names away. The tests cover
 * which changes name an entry, the fall-back to Some when there are more entries than kMostNames,
 * two watches of one folder, Unwatch, and a missing folder.
 */
#include "platform/folder_watch.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "support/programs.h"
#include "support/test_folder.h"

namespace {

using platform::FolderWatcher;
using platform::PathOf;
using testing_support::TestFolder;
using testing_support::WaitFor;

// Windows reports changes a moment after they happen; Linux at once. The news are
// gathered until they tell of something; named: the entries told of until then.
bool Reported(FolderWatcher& watcher, int watch, std::set<std::string>* named = nullptr) {
  // WaitFor gets 5000 as its limit; the lambda turns true on the first poll whose change is
  // anything but None.
  return WaitFor(
      [&] {
        watcher.Refresh();
        std::vector<std::string> names;
        const FolderWatcher::Change change = watcher.Poll(watch, names);
        // Names from every poll go into one set, so an entry named twice counts once.
        if (named != nullptr) named->insert(names.begin(), names.end());
        return change != FolderWatcher::Change::None;
      },
      5000);
}

// One Poll with no Refresh before it, used to read the change kind or to drain leftover news.
FolderWatcher::Change Polled(FolderWatcher& watcher, int watch) {
  std::vector<std::string> names;
  return watcher.Poll(watch, names);
}

TEST(PlatformFolderWatch, NamesEveryEntryMadeMovedInOrWritten) {
  TestFolder folder;
  ASSERT_TRUE(platform::MakeDirectory(PathOf(folder / "in")));
  folder.Write("outside.txt", "x");
  FolderWatcher watcher;
  const int watch = watcher.Watch(PathOf(folder / "in"));
  ASSERT_GE(watch, 0);
  // outside.txt was written before the watch and outside the watched folder, so it is no news.
  EXPECT_EQ(Polled(watcher, watch), FolderWatcher::Change::None);

  // Each case makes one change and gives the entry it must be named under. The cases run in order:
  // "moved in" needs outside.txt from above, and "written again" needs bon.txt from the first
  // case.
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* name;
  } cases[] = {
      {"written", [&] { folder.Write("in/bon.txt", "S|1"); }, "bon.txt"},
      {"moved in",
       [&] { ASSERT_TRUE(platform::RenameFile(PathOf(folder / "outside.txt"), PathOf(folder / "in/mutat.txt"))); },
       "mutat.txt"},
      {"written again", [&] { folder.Write("in/bon.txt", "S|2"); }, "bon.txt"},
      {"a folder made", [&] { ASSERT_TRUE(platform::MakeDirectory(PathOf(folder / "in/sub"))); }, "sub"},
  };
  for (const Case& c : cases) {
    c.change();
    std::set<std::string> named;
    EXPECT_TRUE(Reported(watcher, watch, &named)) << c.what;
    // count gives 0 or 1, so this only checks that the name is among those gathered, not that it
    // is the only one.
    EXPECT_TRUE(named.count(c.name)) << c.what;
    // The rest of the news of the change (Windows tells of a write in several steps).
    platform::SystemClock().SleepMs(100);
    watcher.Refresh();
    // The result is ignored; the poll only drains leftovers so that the next case starts from
    // None.
    Polled(watcher, watch);
  }

  // A removal never makes the folder one to list again (Windows names the entry when
  // its attributes are cleared first); neither reading the folder nor a change
  // elsewhere is news for it.
  ASSERT_TRUE(platform::ForceDelete(PathOf(folder / "in/bon.txt")));
  platform::SystemClock().SleepMs(100);
  watcher.Refresh();
  const FolderWatcher::Change removal = Polled(watcher, watch);
  EXPECT_TRUE(removal == FolderWatcher::Change::None || removal == FolderWatcher::Change::Named) << "removed";
  folder.Write("elsewhere.txt", "x");
  std::vector<platform::DirEntry> entries;
  // Listing the folder and asking about mutat.txt both read inside the watched folder; the final
  // expectation shows that such reads are no news.
  ASSERT_TRUE(platform::ListDirectory(PathOf(folder / "in"), "*", entries));
  EXPECT_TRUE(platform::IsReleasedByWriter(PathOf(folder / "in/mutat.txt")));
  platform::SystemClock().SleepMs(100);
  watcher.Refresh();
  EXPECT_EQ(Polled(watcher, watch), FolderWatcher::Change::None);
}

TEST(PlatformFolderWatch, MoreEntriesThanItNamesAreToldAsAnyChange) {
  TestFolder folder;
  ASSERT_TRUE(platform::MakeDirectory(PathOf(folder / "in")));
  FolderWatcher watcher;
  const int watch = watcher.Watch(PathOf(folder / "in"));
  ASSERT_GE(watch, 0);
  // n runs from 0 to kMostNames inclusive, so kMostNames + 1 files are written; with kMostNames 3,
  // for example, f0 to f3 make four files, one more than can be named.
  for (std::size_t n = 0; n <= FolderWatcher::kMostNames; ++n) folder.Write("in/f" + std::to_string(n), "x");
  ASSERT_TRUE(WaitFor(
      [&] {
        watcher.Refresh();
        // Once the names overflow, Some is expected rather than Named.
        return Polled(watcher, watch) == FolderWatcher::Change::Some;
      },
      5000));
}

TEST(PlatformFolderWatch, TwoWatchesOfOneFolderEachGetTheNews) {
  TestFolder folder;
  ASSERT_TRUE(platform::MakeDirectory(PathOf(folder / "in")));
  FolderWatcher watcher;
  const int first = watcher.Watch(PathOf(folder / "in"));
  // The same path watched twice gives two handles, and each is polled on its own.
  const int second = watcher.Watch(PathOf(folder / "in"));
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);

  folder.Write("in/a.txt", "x");
  EXPECT_TRUE(Reported(watcher, first));
  EXPECT_TRUE(Reported(watcher, second));

  watcher.Unwatch(first);
  // After Unwatch the handle polls as Lost, with no Refresh needed.
  EXPECT_EQ(Polled(watcher, first), FolderWatcher::Change::Lost);
  folder.Write("in/b.txt", "x");
  EXPECT_TRUE(Reported(watcher, second)) << "the other watch of the folder goes on";
}

TEST(PlatformFolderWatch, MissingFolderCannotBeWatched) {
  TestFolder folder;
  FolderWatcher watcher;
  // -1 is the failure value; the other tests guard against it with ASSERT_GE(watch, 0).
  EXPECT_EQ(watcher.Watch(PathOf(folder / "missing")), -1);
}

}  // namespace
