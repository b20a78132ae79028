// The Merovo end-of-day folders: a text file moved into Backup with a time-stamp prefix
// and its report run, a bounded wait for a file that cannot be moved.
#include "operator/merovo_folders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/device_fixture.h"
#include "unit/acting_clock.h"

namespace zorvane {
namespace {

using platform::Variant;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using testing_support::ActingClock;

std::string Sep() { return std::string(1, platform::PathSeparator()); }

class DayEndFoldersTest : public testing::Test {
 protected:
  DayEndFoldersTest() {
    server.device.object = printer;
    server.device.decimalSeparator = ".";
    printer->AnswerObject("GetDailyOfficialIncomes", {{"paytype0sum", Variant::Real(0)}});
    folder.Write("merovo.ini", "");
    // Merovo's tree: pos\FiscalDay and pos\Shift, the FprWin folder three levels below pos.
    for (const char* name : {"pos", "pos/FiscalDay", "pos/FiscalDay/Backup", "pos/Shift", "pos/Shift/Backup", "pos/a",
                             "pos/a/b", "pos/a/b/fprwin"})
      platform::MakeDirectory(platform::PathOf(folder / name));
    server.settings.FPRWIN = folder / "pos" + Sep() + "a" + Sep() + "b" + Sep() + "fprwin" + Sep();
  }

  std::vector<std::string> Reports() const { return printer->CallsOf({"SendCommandDirect", "ReportOperator"}); }

  testing_support::TestFolder folder;
  ActingClock clock;
  testing_support::ScriptedOperator ui;
  Server server{clock, ui, folder.text()};
  std::shared_ptr<testing_support::FakePrinter> printer = std::make_shared<testing_support::FakePrinter>();
};

struct DayEndCase {
  const char* name;
  const char* subfolder;
  std::vector<std::string> reports;
  friend void PrintTo(const DayEndCase& c, std::ostream* os) { *os << c.name; }
};

class DayEndReportTest : public DayEndFoldersTest, public testing::WithParamInterface<DayEndCase> {};

TEST_P(DayEndReportTest, FileMovedToBackupWithStampThenReport) {
  const std::string dayFolder = std::string("pos/") + GetParam().subfolder;
  folder.Write(dayFolder + "/inchidere.txt", "x");
  folder.Write(dayFolder + "/altceva.dat", "x");  // only text files ask for a report
  MerovoDayEndFolders(server);
  EXPECT_THAT(testing_support::NamesIn(folder / dayFolder + "/Backup"), ElementsAre("20240122095341inchidere.txt"));
  EXPECT_FALSE(folder.Exists(dayFolder + "/inchidere.txt"));
  EXPECT_TRUE(folder.Exists(dayFolder + "/altceva.dat"));
  EXPECT_EQ(Reports(), GetParam().reports);
}

INSTANTIATE_TEST_SUITE_P(Folders, DayEndReportTest,
                         testing::Values(DayEndCase{"FiscalDayGivesZ", "FiscalDay", {"SendCommandDirect('|Z')"}},
                                         DayEndCase{"ShiftGivesOperatorZ", "Shift", {"ReportOperator(1,0)"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DayEndFoldersTest, OneReportForEveryFile) {
  folder.Write("pos/FiscalDay/a.txt", "x");
  folder.Write("pos/FiscalDay/b.txt", "x");
  folder.Write("pos/Shift/c.txt", "x");
  MerovoDayEndFolders(server);
  EXPECT_EQ(testing_support::NamesIn(folder / "pos/FiscalDay/Backup").size(), 2u);
  EXPECT_THAT(Reports(), ElementsAre("SendCommandDirect('|Z')", "SendCommandDirect('|Z')", "ReportOperator(1,0)"));
}

TEST_F(DayEndFoldersTest, DatecsFoldersOneLevelLess) {
  server.settings.FPRWIN.clear();
  server.settings.DATECS = folder / "pos" + Sep() + "a" + Sep() + "datecs" + Sep();
  platform::MakeDirectory(platform::PathOf(folder / "pos/a/datecs"));
  folder.Write("pos/Shift/s.txt", "x");
  MerovoDayEndFolders(server);
  EXPECT_THAT(testing_support::NamesIn(folder / "pos/Shift/Backup"), ElementsAre("20240122095341s.txt"));
  EXPECT_THAT(Reports(), ElementsAre("ReportOperator(1,0)"));
}

TEST_F(DayEndFoldersTest, NothingWithoutMerovoIni) {
  platform::ForceDelete(platform::PathOf(folder / "merovo.ini"));
  folder.Write("pos/FiscalDay/z.txt", "x");
  MerovoDayEndFolders(server);
  EXPECT_TRUE(folder.Exists("pos/FiscalDay/z.txt"));
  EXPECT_THAT(Reports(), IsEmpty());
}

// A missing Backup folder (with both FPRWIN and DATECS set only the first pair is
// made at start-up) is made by the move.
TEST_F(DayEndFoldersTest, MissingBackupFolderIsMade) {
  platform::RemoveTree(platform::PathOf(folder / "pos/FiscalDay/Backup"));
  folder.Write("pos/FiscalDay/z.txt", "x");
  MerovoDayEndFolders(server);
  EXPECT_THAT(testing_support::NamesIn(folder / "pos/FiscalDay/Backup"), ElementsAre("20240122095341z.txt"));
  EXPECT_EQ(clock.SleptMs(), 2000 + 3000);  // only the pauses of the Z report
}

// A file stands where the Backup folder goes and is removed half a second later: the
// move is retried until it succeeds.
TEST_F(DayEndFoldersTest, MoveRetriedWhileItFails) {
  platform::RemoveTree(platform::PathOf(folder / "pos/FiscalDay/Backup"));
  folder.Write("pos/FiscalDay/Backup", "in the way");
  folder.Write("pos/FiscalDay/z.txt", "x");
  clock.onSleep = [&](std::int64_t elapsed) {
    if (elapsed >= 500) platform::ForceDelete(platform::PathOf(folder / "pos/FiscalDay/Backup"));
  };
  MerovoDayEndFolders(server);
  EXPECT_THAT(testing_support::NamesIn(folder / "pos/FiscalDay/Backup"), ElementsAre("20240122095341z.txt"));
  EXPECT_THAT(Reports(), ElementsAre("SendCommandDirect('|Z')"));
}

// A move that cannot succeed gives up after the bound: the file stays, no report, one log line.
TEST_F(DayEndFoldersTest, FileThatCannotBeMovedDoesNotHoldTheLoop) {
  platform::RemoveTree(platform::PathOf(folder / "pos/FiscalDay/Backup"));
  folder.Write("pos/FiscalDay/Backup", "in the way for good");
  folder.Write("pos/FiscalDay/z.txt", "x");
  MerovoDayEndFolders(server);
  EXPECT_GE(clock.SleptMs(), kMerovoMoveBoundMs);
  EXPECT_LT(clock.SleptMs(), kMerovoMoveBoundMs + 100);
  EXPECT_TRUE(folder.Exists("pos/FiscalDay/z.txt"));
  EXPECT_THAT(Reports(), IsEmpty());
  EXPECT_THAT(folder.Read("log.log"), HasSubstr("z.txt nu a putut fi mutat in Backup"));
  EXPECT_EQ(server.merovoUnmoved.size(), 1u);

  // Taken away by hand: the server forgets it.
  platform::ForceDelete(platform::PathOf(folder / "pos/FiscalDay/z.txt"));
  MerovoDayEndFolders(server);
  EXPECT_TRUE(server.merovoUnmoved.empty());
}

// A file whose move failed is not tried again in every pass (each try holds the loop
// for the bound), only once it changes or after a while; it is logged once.
TEST_F(DayEndFoldersTest, FileThatCouldNotBeMovedWaitsUntilItChangesOrAWhile) {
  platform::RemoveTree(platform::PathOf(folder / "pos/FiscalDay/Backup"));
  folder.Write("pos/FiscalDay/Backup", "in the way for good");
  folder.Write("pos/FiscalDay/z.txt", "x");
  MerovoDayEndFolders(server);
  const auto triedFor = [&] {
    const std::int64_t before = clock.SleptMs();
    MerovoDayEndFolders(server);
    return clock.SleptMs() - before;
  };
  EXPECT_EQ(triedFor(), 0) << "unchanged: left alone";
  folder.Write("pos/FiscalDay/z.txt", "xy");
  EXPECT_GE(triedFor(), kMerovoMoveBoundMs) << "changed: tried again";
  clock.Advance(kMerovoRetryMs - 1000);
  EXPECT_EQ(triedFor(), 0);
  clock.Advance(1000);
  EXPECT_GE(triedFor(), kMerovoMoveBoundMs) << "after a while: tried again";

  const std::string log = folder.Read("log.log");
  EXPECT_EQ(log.find("z.txt nu a putut fi mutat"), log.rfind("z.txt nu a putut fi mutat")) << "logged once";
  platform::ForceDelete(platform::PathOf(folder / "pos/FiscalDay/Backup"));
  MerovoDayEndFolders(server);
  EXPECT_THAT(Reports(), IsEmpty()) << "unchanged since the last try";
  clock.Advance(kMerovoRetryMs);
  MerovoDayEndFolders(server);
  EXPECT_THAT(Reports(), ElementsAre("SendCommandDirect('|Z')"));
}

}  // namespace
}  // namespace zorvane
