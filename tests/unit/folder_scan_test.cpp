#include "server/folder_scan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "support/test_folder.h"

namespace zorvane {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::TestFolder;

struct Handed {
  int type;
  std::string path;
  bool operator==(const Handed&) const = default;
  friend void PrintTo(const Handed& h, std::ostream* os) { *os << h.type << ":" << h.path; }
};

// Waits on real time for a condition another process brings about.
template <typename Condition>
bool WaitFor(Condition condition, int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 20) {
    if (condition()) return true;
    platform::SystemClock().SleepMs(20);
  }
  return condition();
}

class FolderScanTest : public testing::Test {
 protected:
  // Every scan type gets a processor that records what it was handed and then owns the
  // file the way a real one does: it takes it out of the folder.
  void RecordAllTypes() {
    for (int type = ScanNative; type <= ScanFiscalWire; ++type) Record(type);
  }
  void Record(int type) {
    server.processors[type] = [this, type](const std::string& path) {
      handed.push_back({type, path});
      platform::ForceDelete(platform::PathOf(path));
    };
  }
  // A folder setting the way the configuration stores it: absolute, ending with the separator.
  std::string Folder(const std::string& name) {
    platform::MakeDirectory(platform::PathOf(folder / name));
    return folder / name + platform::PathSeparator();
  }
  std::string In(const std::string& folderSetting, const std::string& name) { return folderSetting + name; }
  void Put(const std::string& path, const std::string& bytes = "S,1,______,_,__;BON;1;1;1\r\n") {
    ASSERT_TRUE(platform::WriteWholeFile(platform::PathOf(path), bytes));
  }
  // A file put into a watched folder whose news a pass took without taking the file
  // (as if the folder told of nothing), and the folder's write time set back: it goes
  // unnoticed as on a share that does not notify, within the tick of the share's clock.
  void ArrivesUnnoticed(const std::string& name) {
    const std::string& bonuri = server.settings.SERVERDIR;
    Put(In(bonuri, name));
    ASSERT_TRUE(platform::SetWriteTimeNs(platform::PathOf(bonuri), kLongAgo));
    TakeNewsWithoutTheFiles(server);
  }
  // Passes that take the news of SERVERDIR but none of its files, until it has none
  // (Windows tells of changes a moment later, and of a new file in steps).
  static void TakeNewsWithoutTheFiles(Server& server) {
    const std::string& folder = server.settings.SERVERDIR;
    for (int round = 0; round < 50; ++round) {
      platform::SystemClock().SleepMs(100);
      server.folderWatches.Refresh();
      const FolderWatches::Take take = server.folderWatches.ToTake(folder);
      server.folderWatches.Taken(folder, take, {});
      if (round > 0 && take.kind == FolderWatches::Take::Nothing) return;
    }
    FAIL() << folder << " keeps changing";
  }
  static constexpr std::int64_t kLongAgo = 1'700'000'000'000'000'000;  // November 2023
  std::vector<std::string> HandedNames() const {
    std::vector<std::string> names;
    for (const auto& h : handed) names.push_back(platform::Utf8Of(platform::PathOf(h.path).filename()));
    return names;
  }

  TestFolder folder;
  platform::TestClock clock;
  OperatorInterface ui;
  Server server{clock, ui, folder.text()};
  std::vector<Handed> handed;
};

TEST_F(FolderScanTest, ScansEveryConfiguredFolderInTheFixedOrder) {
  Settings& s = server.settings;
  // Declared in an order unlike the scan order, so the order comes from the scan alone.
  s.FISCALWIRE = Folder("fiscalwire");
  s.DATECS = Folder("datecs");
  s.FPRWINN[4] = Folder("fprwin5");
  s.SERVERDIR = Folder("bonuri");
  s.FPRWINN[0] = Folder("fprwin1");
  s.ROMPOS = Folder("rompos");
  s.DISPLAY = Folder("display");
  s.FPRWINN[2] = Folder("fprwin3");
  s.TREMOL = Folder("tremol");
  s.FPRWINN[1] = Folder("fprwin2");
  s.NOTEDIR = Folder("note");
  s.FPRWIN = Folder("fprwin");
  s.FPRWINN[3] = Folder("fprwin4");
  s.FISCALNET = folder / "fiscalnet";  // stored without the trailing separator
  Folder("fiscalnet");
  for (std::string* masks : {&s.SERVERFILE, &s.TREMOLFILE, &s.FPRWINFILE, &s.DATECSFILE, &s.ROMPOSFILE,
                             &s.FISCALNETFILE, &s.FISCALWIREFILE, &s.DISPLAYFILE, &s.NOTEFILE})
    *masks = "*.txt";
  const std::vector<std::pair<int, std::string>> expected = {
      {ScanTremol, "tremol"},       {ScanNative, "bonuri"},        {ScanNote, "note"},      {ScanDisplay, "display"},
      {ScanFprWin, "fprwin"},       {ScanFprWin, "fprwin1"},       {ScanFprWin, "fprwin2"}, {ScanFprWin, "fprwin3"},
      {ScanFprWin, "fprwin4"},      {ScanFprWin, "fprwin5"},       {ScanDatecs, "datecs"},  {ScanRompos, "rompos"},
      {ScanFiscalNet, "fiscalnet"}, {ScanFiscalWire, "fiscalwire"}};
  for (const auto& [type, name] : expected) Put(folder / name + platform::PathSeparator() + "bon.txt");
  RecordAllTypes();

  FolderScanPass(server);

  std::vector<Handed> wanted;
  for (const auto& [type, name] : expected)
    wanted.push_back({type, folder / name + platform::PathSeparator() + "bon.txt"});
  EXPECT_EQ(handed, wanted);
}

TEST_F(FolderScanTest, OnlyServerDirWithItsDefaultMasks) {
  server.settings.SERVERDIR = Folder("bonuri");
  for (const char* name : {"c.inp", "a.txt", "d.xml", "txt", "b.bon"}) Put(In(server.settings.SERVERDIR, name));
  RecordAllTypes();

  FolderScanPass(server);

  // One mask after the other: "*.txt", "*.bon", "*.inp".
  EXPECT_THAT(HandedNames(), ElementsAre("a.txt", "b.bon", "c.inp"));
  EXPECT_EQ(handed[0].type, ScanNative);
  EXPECT_TRUE(folder.Exists("bonuri/d.xml"));
  EXPECT_TRUE(folder.Exists("bonuri/txt"));
}

TEST_F(FolderScanTest, MasksAreNotTrimmed) {
  server.settings.SERVERDIR = Folder("bonuri");
  server.settings.SERVERFILE = "*.txt, *.bon";
  Put(In(server.settings.SERVERDIR, "a.txt"));
  Put(In(server.settings.SERVERDIR, "b.bon"));
  RecordAllTypes();

  FolderScanPass(server);

  EXPECT_THAT(HandedNames(), ElementsAre("a.txt"));
  EXPECT_TRUE(folder.Exists("bonuri/b.bon"));
}

TEST_F(FolderScanTest, EmptyFprWinMasksTakeEveryFileOfEveryFprWinFolder) {
  server.settings.FPRWIN = Folder("fprwin");
  server.settings.FPRWINN[2] = Folder("fprwin3");
  server.settings.FPRWINFILE = "";
  Put(In(server.settings.FPRWINN[2], "noext"));
  Put(In(server.settings.FPRWIN, "bon.xyz"));
  RecordAllTypes();

  FolderScanPass(server);

  EXPECT_EQ(handed, (std::vector<Handed>{{ScanFprWin, In(server.settings.FPRWIN, "bon.xyz")},
                                         {ScanFprWin, In(server.settings.FPRWINN[2], "noext")}}));
}

TEST_F(FolderScanTest, DirectoriesAreSkippedAndEveryEntryCostsOneMillisecond) {
  server.settings.SERVERDIR = Folder("bonuri");
  server.settings.SERVERFILE = "*.txt,*";
  Folder("bonuri/done");
  Folder("bonuri/dir.txt");
  Put(In(server.settings.SERVERDIR, "a.txt"));
  Put(In(server.settings.SERVERDIR, "b.bon"));
  server.processors[ScanNative] = [&](const std::string& path) { handed.push_back({ScanNative, path}); };

  FolderScanPass(server);

  // "*.txt" lists dir.txt and a.txt; "*" lists all four entries. The processor leaves
  // its files, so a.txt is handed over once per mask that matches it.
  EXPECT_THAT(HandedNames(), testing::UnorderedElementsAre("a.txt", "a.txt", "b.bon"));
  EXPECT_EQ(clock.SleptMs(), 6);
}

struct EmptyFileCase {
  const char* name;
  unsigned attributes;
  friend void PrintTo(const EmptyFileCase& c, std::ostream* os) { *os << c.name; }
};

class EmptyFileTest : public FolderScanTest, public testing::WithParamInterface<EmptyFileCase> {};

TEST_P(EmptyFileTest, IsRemovedAndNeverProcessed) {
  server.settings.SERVERDIR = Folder("bonuri");
  const std::string path = In(server.settings.SERVERDIR, "gol.txt");
  Put(path, "");
  ASSERT_TRUE(platform::SetFileAttributes(platform::PathOf(path), GetParam().attributes));
  RecordAllTypes();

  FolderScanPass(server);

  EXPECT_THAT(handed, IsEmpty());
  EXPECT_FALSE(folder.Exists("bonuri/gol.txt"));
  EXPECT_FALSE(folder.Exists("bonuri/gol.txt.fisier0"));
}

INSTANTIATE_TEST_SUITE_P(Attributes, EmptyFileTest,
                         testing::Values(EmptyFileCase{"Writable", platform::AttrArchive},
                                         EmptyFileCase{"ReadOnly", platform::AttrReadOnly}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FolderScanTest, ScanTypeWithoutProcessorLeavesItsFilesAlone) {
  server.settings.SERVERDIR = Folder("bonuri");
  server.settings.NOTEDIR = Folder("note");
  Put(In(server.settings.SERVERDIR, "a.txt"));
  Put(In(server.settings.SERVERDIR, "gol.txt"), "");
  Put(In(server.settings.NOTEDIR, "nota.txt"));
  Record(ScanNote);

  FolderScanPass(server);

  EXPECT_EQ(handed, (std::vector<Handed>{{ScanNote, In(server.settings.NOTEDIR, "nota.txt")}}));
  EXPECT_TRUE(folder.Exists("bonuri/a.txt"));
  EXPECT_TRUE(folder.Exists("bonuri/gol.txt"));
}

TEST_F(FolderScanTest, MissingFolderIsSkipped) {
  server.settings.SERVERDIR = folder / "lipsa" + platform::PathSeparator();
  RecordAllTypes();

  FolderScanPass(server);

  EXPECT_THAT(handed, IsEmpty());
  EXPECT_EQ(clock.SleptMs(), 0);
}

// A processor that leaves its files: the scan hands them over at every listing.
TEST_F(FolderScanTest, WatchedFolderIsListedWhenItChangesAndAtTheListingInterval) {
  server.settings.SERVERDIR = Folder("bonuri");
  Put(In(server.settings.SERVERDIR, "a.txt"));
  server.processors[ScanNative] = [&](const std::string& path) { handed.push_back({ScanNative, path}); };

  FolderScanPass(server);
  FolderScanPass(server);
  EXPECT_THAT(HandedNames(), ElementsAre("a.txt")) << "nothing changed: no second listing";

  Put(In(server.settings.SERVERDIR, "b.txt"));
  // Windows tells of the change a moment later; the test clock stays where it is.
  ASSERT_TRUE(WaitFor(
      [&] {
        FolderScanPass(server);
        return handed.size() > 1;
      },
      5000));
  EXPECT_THAT(HandedNames(), ElementsAre("a.txt", "b.txt")) << "the new file taken by its name";
  // Windows tells of a new file's write in steps: the file stays, so it is taken again.
  platform::SystemClock().SleepMs(200);
  FolderScanPass(server);

  handed.clear();
  FolderScanPass(server);
  EXPECT_THAT(handed, IsEmpty());
  EXPECT_GT(server.folderWatches.IdleMs(), 0) << "nothing to do: the loop may wait for news";
  clock.Advance(FolderWatches::kListingIntervalMs);
  FolderScanPass(server);
  EXPECT_THAT(HandedNames(), testing::UnorderedElementsAre("a.txt", "b.txt")) << "listed again at the interval";
}

// Every 5 s a folder is listed whatever its notifications said. Here a file arrives
// unnoticed, its news taken by a pass that found nothing and the folder's write time
// set back: as when it lands on a share that does not notify, in the same tick of the
// share's clock as the listing.
TEST_F(FolderScanTest, FileArrivingUnnoticedIsFoundByTheFullListing) {
  server.folderWatches.onNetworkShare = [](const platform::Path&) { return true; };
  server.settings.SERVERDIR = Folder("bonuri");
  server.processors[ScanNative] = [&](const std::string& path) { handed.push_back({ScanNative, path}); };
  ArrivesUnnoticed("a.txt");

  for (int interval = 1; interval < FolderWatches::kFullListingMs / FolderWatches::kListingIntervalMs; ++interval) {
    clock.Advance(FolderWatches::kListingIntervalMs);
    FolderScanPass(server);
  }
  EXPECT_THAT(handed, IsEmpty()) << "the folder's entries seem unchanged: no listing";
  clock.Advance(FolderWatches::kListingIntervalMs);
  FolderScanPass(server);
  EXPECT_THAT(HandedNames(), ElementsAre("a.txt")) << "the full listing after 5 s";
}

// A local folder tells of every change; a folder on a network share may not tell of
// changes made from elsewhere, so at the listing interval it is listed again when its
// write time moved since its last listing.
TEST_F(FolderScanTest, FolderOnAShareIsListedWhenItsWriteTimeMoves) {
  for (const bool shared : {false, true}) {
    SCOPED_TRACE(shared ? "on a share" : "local");
    TestFolder place;
    handed.clear();
    Server other{clock, ui, place.text()};
    other.folderWatches.onNetworkShare =
        shared ? [](const platform::Path&) { return true; } : [](const platform::Path&) { return false; };
    other.settings.SERVERDIR = place / "bonuri" + platform::PathSeparator();
    ASSERT_TRUE(platform::MakeDirectory(platform::PathOf(place / "bonuri")));
    other.processors[ScanNative] = [&](const std::string& path) { handed.push_back({ScanNative, path}); };
    FolderScanPass(other);

    // Its news taken without the file: it arrived unnoticed, but the write time moved.
    Put(other.settings.SERVERDIR + "a.txt");
    TakeNewsWithoutTheFiles(other);

    clock.Advance(FolderWatches::kListingIntervalMs);
    FolderScanPass(other);
    EXPECT_EQ(handed.size(), shared ? 1u : 0u);
  }
}

// Between passes with nothing to do the loop waits for news as long as its folders
// allow: a local folder that tells of its changes until the longest wait, a folder on
// a share or one with a file left in it until the listing interval.
TEST_F(FolderScanTest, IdleWaitIsAsLongAsTheFoldersAllow) {
  struct Case {
    const char* what;
    bool shared;
    bool fileLeft;
    std::int64_t idle;
  } cases[] = {
      {"local", false, false, FolderWatches::kLongestIdleMs},
      {"on a share", true, false, FolderWatches::kListingIntervalMs},
      {"a file left", false, true, FolderWatches::kListingIntervalMs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestFolder place;
    Server other{clock, ui, place.text()};
    other.folderWatches.onNetworkShare =
        c.shared ? [](const platform::Path&) { return true; } : [](const platform::Path&) { return false; };
    other.settings.SERVERDIR = place / "bonuri" + platform::PathSeparator();
    ASSERT_TRUE(platform::MakeDirectory(platform::PathOf(place / "bonuri")));
    if (c.fileLeft) Put(other.settings.SERVERDIR + "bon.txt");
    other.processors[ScanNative] = [](const std::string&) {};
    FolderScanPass(other);
    TakeNewsWithoutTheFiles(other);
    FolderScanPass(other);
    EXPECT_EQ(other.folderWatches.IdleMs(), c.idle);
  }
}

// The system names what arrives: the folder is not listed for it, so a file that
// arrived unnoticed before waits for the full listing.
TEST_F(FolderScanTest, FileToldByNameIsTakenWithoutAListing) {
  server.settings.SERVERDIR = Folder("bonuri");
  Record(ScanNative);
  ArrivesUnnoticed("unnoticed.txt");

  Put(In(server.settings.SERVERDIR, "bon.txt"));
  ASSERT_TRUE(WaitFor(
      [&] {
        FolderScanPass(server);
        return !handed.empty();
      },
      5000));
  FolderScanPass(server);
  clock.Advance(FolderWatches::kListingIntervalMs);
  FolderScanPass(server);
  EXPECT_THAT(HandedNames(), ElementsAre("bon.txt"));
}

// A file its processor leaves in the folder is taken again at the listing interval.
TEST_F(FolderScanTest, FileLeftByItsProcessorIsTakenAgainAtTheListingInterval) {
  server.settings.SERVERDIR = Folder("bonuri");
  server.processors[ScanNative] = [&](const std::string& path) { handed.push_back({ScanNative, path}); };
  Put(In(server.settings.SERVERDIR, "bon.txt"));
  FolderScanPass(server);
  FolderScanPass(server);
  EXPECT_THAT(HandedNames(), ElementsAre("bon.txt"));
  clock.Advance(FolderWatches::kListingIntervalMs);
  FolderScanPass(server);
  EXPECT_THAT(HandedNames(), ElementsAre("bon.txt", "bon.txt"));
}

TEST_F(FolderScanTest, WithoutNotificationsEveryPassLists) {
  server.folderWatches.notifications = false;
  server.settings.SERVERDIR = Folder("bonuri");
  Put(In(server.settings.SERVERDIR, "a.txt"));
  server.processors[ScanNative] = [&](const std::string& path) { handed.push_back({ScanNative, path}); };

  FolderScanPass(server);
  FolderScanPass(server);

  EXPECT_THAT(HandedNames(), ElementsAre("a.txt", "a.txt"));
  EXPECT_EQ(server.folderWatches.IdleMs(), 0) << "an unwatched folder is listed again at once";
}

// A missing folder cannot be watched: it is looked for again at the listing interval.
TEST_F(FolderScanTest, FolderMadeLaterIsListedWithinTheListingInterval) {
  server.settings.SERVERDIR = folder / "bonuri" + platform::PathSeparator();
  RecordAllTypes();
  FolderScanPass(server);
  EXPECT_EQ(server.folderWatches.IdleMs(), FolderWatches::kListingIntervalMs);

  Folder("bonuri");
  Put(In(server.settings.SERVERDIR, "a.txt"));
  clock.Advance(FolderWatches::kListingIntervalMs);
  FolderScanPass(server);

  EXPECT_THAT(HandedNames(), ElementsAre("a.txt"));
}

// Linux tells of the removal at once; Wine does not, and the listing interval finds the
// folder missing.
TEST_F(FolderScanTest, WatchedFolderRemovedAndMadeAgainIsListedWithinTheListingInterval) {
  server.settings.SERVERDIR = Folder("bonuri");
  RecordAllTypes();
  FolderScanPass(server);
  ASSERT_TRUE(platform::RemoveTree(platform::PathOf(server.settings.SERVERDIR)));
  clock.Advance(FolderWatches::kListingIntervalMs);
  FolderScanPass(server);

  Folder("bonuri");
  Put(In(server.settings.SERVERDIR, "a.txt"));
  clock.Advance(FolderWatches::kListingIntervalMs);
  FolderScanPass(server);
  EXPECT_THAT(HandedNames(), ElementsAre("a.txt"));

  Put(In(server.settings.SERVERDIR, "b.txt"));
  ASSERT_TRUE(WaitFor(
      [&] {
        FolderScanPass(server);
        return handed.size() > 1;
      },
      5000))
      << "watched again once made again";
}

TEST_F(FolderScanTest, FileHeldOpenByItsWriterWaitsForALaterPass) {
  server.settings.SERVERDIR = Folder("bonuri");
  const std::string path = In(server.settings.SERVERDIR, "bon.txt");
  const platform::Path file = platform::PathOf(path);
  RecordAllTypes();
  const std::string holder =
      testing_support::ProgramPath(platform::PathSeparator() == '\\' ? "hold_open.exe" : "hold_open");
  ASSERT_TRUE(platform::StartProgram(holder, testing_support::QuoteParameters({path, folder / "release", "20000"}),
                                     platform::StartOptions{}));
  // The writer has put its first line in and still holds the file.
  ASSERT_TRUE(WaitFor([&] { return platform::FileSize(file) > 0; }, 10000));

  FolderScanPass(server);
  EXPECT_THAT(handed, IsEmpty());
  EXPECT_TRUE(platform::FileExists(file));

  folder.Write("release", "");
  ASSERT_TRUE(WaitFor([&] { return platform::IsReleasedByWriter(file); }, 10000));
  FolderScanPass(server);
  EXPECT_EQ(handed, (std::vector<Handed>{{ScanNative, path}}));
}

}  // namespace
}  // namespace zorvane
