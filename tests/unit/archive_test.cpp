// Archive moves on a scripted printer (12 Z reports made, receipt 42) and a test
// clock: the names each move gives, the Z period folders and the Backup copies.
#include "receipts/archive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/device_fixture.h"

namespace zorvane {
namespace {

using platform::Variant;

// The test clock's time as the moves stamp it.
const std::string kStamp = "20240122095341";

// One-character string of the platform separator, used to build every expected path so it matches
// on any platform.
std::string Sep() { return std::string(1, platform::PathSeparator()); }

class ArchiveTest : public testing_support::DeviceFixture {
 protected:
  // The constructor makes the input folder, points SERVERDIR at it and marks the device
  // fiscalised. It scripts the printer so that a report counter of 12 leads to period folder
  // Z0013, one past the reports made and padded to four digits, and receipt 42 becomes the [0042]
  // tag.
  ArchiveTest() {
    platform::MakeDirectory(platform::PathOf(in));
    server.settings.SERVERDIR = in;
    server.device.fiscalized = 1;
    printer->AnswerObject("GetDailyReport", {{"counter", Variant::Int(12)}});
    printer->AnswerInt("GetBonNumber", {42});
  }

  // Gives the file the content "receipt " plus its name, so a later read proves the moved file
  // kept its bytes, and returns its full path.
  std::string Input(const std::string& name) {
    folder.Write("in" + Sep() + name, "receipt " + name);
    return in + name;
  }
  std::string In(const std::string& kind, const std::string& name) const { return in + kind + Sep() + name; }

  // Ends in a separator so names append directly; as a member it is set before the constructor
  // body that uses it.
  const std::string in = folder / "in" + Sep();
};

// One move to check: expected is the archive path in which each %s stands for kStamp, and name
// labels the case in output and in the generated test name.
struct MoveCase {
  const char* name;
  const char* input;
  const char* expected;  // relative to SERVERDIR, with "/" for the separator
  ArchivedFile (*move)(Server&, const std::string&);
  friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }
};

class MoveTest : public ArchiveTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, StoresTheFileUnderItsArchiveName) {
  const std::string input = Input(GetParam().input);
  std::string expected = GetParam().expected;
  // The search restarts at the front after each replace; this ends because the stamp holds no %s.
  // The Done pattern gets kStamp both before bon1.txt and before [done].
  for (std::size_t at = expected.find("%s"); at != std::string::npos; at = expected.find("%s"))
    expected.replace(at, 2, kStamp);
  for (char& c : expected)
    if (c == '/') c = platform::PathSeparator();

  const ArchivedFile archived = GetParam().move(server, input);

  EXPECT_EQ(archived.path, in + expected);
  EXPECT_EQ(archived.zFolder, "Z0013");
  EXPECT_EQ(folder.Read("in" + Sep() + expected), std::string("receipt ") + GetParam().input);
  // After the move the input folder holds only the kind folder it created, so the input file
  // itself is gone.
  EXPECT_THAT(testing_support::NamesIn(in),
              testing::UnorderedElementsAre(expected.substr(0, expected.find(platform::PathSeparator()))));
}

// A done move drops an earlier 14-digit stamp and an earlier bracketed number, but keeps a
// four-digit [2023]. An error move keeps the whole name, and a bad move adds nothing after it. A
// recovered file puts [0042] before its extension, or at the end when there is none.
INSTANTIATE_TEST_SUITE_P(
    Moves, MoveTest,
    testing::Values(MoveCase{"Done", "bon1.txt", "done/Z0013/[%s]bon1.txt[%s][done][0042].txt", MoveToDone},
                    MoveCase{"DoneDropsAnEarlierStamp", "[20231105120000]bon1.txt",
                             "done/Z0013/[%s]bon1.txt[%s][done][0042].txt", MoveToDone},
                    MoveCase{"DoneDropsAnEarlierNumber", "bon1[0007].txt",
                             "done/Z0013/[%s]bon1.txt[%s][done][0042].txt", MoveToDone},
                    MoveCase{"DoneKeepsAShortStamp", "[2023]bon1.txt",
                             "done/Z0013/[%s][2023]bon1.txt[%s][done][0042].txt", MoveToDone},
                    MoveCase{"Error", "bon1.txt", "error/Z0013/[%s]bon1.txt[%s][error].txt", MoveToError},
                    MoveCase{"ErrorKeepsTheName", "[20231105120000]bon1.txt",
                             "error/Z0013/[%s][20231105120000]bon1.txt[%s][error].txt", MoveToError},
                    MoveCase{"Bad", "bon1.txt", "bad/Z0013/[%s]bon1.txt", MoveToBad},
                    MoveCase{"BadDropsAnEarlierStamp", "[20231105120000]bon1.txt", "bad/Z0013/[%s]bon1.txt", MoveToBad},
                    MoveCase{"Recovered", "[20231105120000]bon1.txt", "done/Z0013/[%s]bon1[0042].txt",
                             MoveRecoveredToDone},
                    MoveCase{"RecoveredWithoutExtension", "bon1", "done/Z0013/[%s]bon1[0042]", MoveRecoveredToDone}),
    [](const auto& info) { return std::string(info.param.name); });

// With fiscalized 0, error and bad moves use "proba" in place of a Z period folder, and the file
// names keep their usual form.
TEST_F(ArchiveTest, UnfiscalisedPrinterArchivesIntoProba) {
  server.device.fiscalized = 0;

  EXPECT_EQ(MoveToError(server, Input("bon1.txt")).zFolder, "proba");
  EXPECT_EQ(MoveToBad(server, Input("bon2.txt")).zFolder, "proba");
  EXPECT_THAT(testing_support::NamesIn(In("error", "proba")),
              testing::ElementsAre("[" + kStamp + "]bon1.txt[" + kStamp + "][error].txt"));
  EXPECT_THAT(testing_support::NamesIn(In("bad", "proba")), testing::ElementsAre("[" + kStamp + "]bon2.txt"));
}

// A plain file named "bad" is in the way; the move must replace it with the folder and still store
// the receipt there.
TEST_F(ArchiveTest, FileStandingWhereTheBadFolderGoesIsDeleted) {
  folder.Write("in" + Sep() + "bad", "in the way");

  const ArchivedFile archived = MoveToBad(server, Input("bon1.txt"));

  EXPECT_TRUE(platform::IsDirectory(platform::PathOf(In("bad", "Z0013"))));
  EXPECT_EQ(archived.path, In("bad", "Z0013") + Sep() + "[" + kStamp + "]bon1.txt");
}

// A source that does not exist makes each move return an empty path.
TEST_F(ArchiveTest, VanishedFileIsNotMoved) {
  EXPECT_EQ(MoveToDone(server, in + "gone.txt").path, "");
  EXPECT_EQ(MoveToError(server, in + "gone.txt").path, "");
  EXPECT_EQ(MoveToBad(server, in + "gone.txt").path, "");
}

// A server killed in the middle of a move leaves the file with the move marker, in
// the input folder or already in its period folder; the next start finishes the move.
TEST_F(ArchiveTest, InterruptedMovesAreFinished) {
  // Marker suffix for files caught mid-move; the finished names end in .txt in its place.
  const std::string tail =
      ".\xC2\xA0"
      "FisierDeMutat\xC2\xA0";
  // Finished as a done move: a fresh stamp goes in front and 0042 after [done], while the earlier
  // stamp after the name stays.
  folder.Write("in" + Sep() + "bon1.txt[20240122095300][done]" + tail, "one");
  folder.Write("in" + Sep() + "bon2.txt[20240122095300][error]" + tail, "two");
  platform::MakeDirectory(platform::PathOf(in + "done"));
  platform::MakeDirectory(platform::PathOf(In("done", "Z0013")));
  // Already in its period folder, so only the marker goes; its own stamp and number 0041 stay
  // rather than the current 42.
  folder.Write(
      "in" + Sep() + "done" + Sep() + "Z0013" + Sep() + "[20240122095301]bon3.txt[20240122095300][done][0041]" + tail,
      "three");

  const std::vector<ArchivedFile> finished = FinishInterruptedMoves(server);

  // One result for each of the three interrupted files.
  EXPECT_EQ(finished.size(), 3u);
  EXPECT_THAT(testing_support::NamesIn(in), testing::UnorderedElementsAre("done", "error"));
  EXPECT_THAT(testing_support::NamesIn(In("done", "Z0013")),
              testing::UnorderedElementsAre("[" + kStamp + "]bon1.txt[20240122095300][done][0042].txt",
                                            "[20240122095301]bon3.txt[20240122095300][done][0041].txt"));
  EXPECT_THAT(testing_support::NamesIn(In("error", "Z0013")),
              testing::ElementsAre("[" + kStamp + "]bon2.txt[20240122095300][error].txt"));
}

// With the test clock both copies fall in the same second, so only the dash and four digits after
// the stamp keep them from overwriting each other.
TEST_F(ArchiveTest, ArchiveCopiesGetDistinctNamesInTheSameSecond) {
  const std::string datecs = folder / "datecs" + Sep();
  platform::MakeDirectory(platform::PathOf(datecs));
  folder.Write("datecs" + Sep() + "bon.inp", "first");
  // 0 means success. The later listing shows the source gone from the folder, which is why it is
  // written again before the second call.
  ASSERT_EQ(ArchiveCopy(server, datecs + "bon.inp", datecs), 0);
  folder.Write("datecs" + Sep() + "bon.inp", "second");
  ASSERT_EQ(ArchiveCopy(server, datecs + "bon.inp", datecs), 0);

  EXPECT_THAT(testing_support::NamesIn(datecs), testing::ElementsAre("Backup"));
  // Copies land in Backup, then the current period folder, inside the destination folder.
  const std::string backup = datecs + "Backup" + Sep() + "Z0013" + Sep();
  const std::vector<std::string> names = testing_support::NamesIn(backup);
  ASSERT_EQ(names.size(), 2u);
  std::vector<std::string> contents;
  for (const std::string& name : names) {
    EXPECT_TRUE(std::regex_match(name, std::regex("bon\\.inp" + kStamp + "-[0-9]{4}\\.txt"))) << name;
    std::string bytes;
    platform::ReadWholeFile(platform::PathOf(backup + name), bytes);
    contents.push_back(bytes);
  }
  EXPECT_THAT(contents, testing::UnorderedElementsAre("first", "second"));
}

TEST_F(ArchiveTest, ArchiveCopyOfAMissingFileFails) {
  const std::string notes = folder / "note" + Sep();
  platform::MakeDirectory(platform::PathOf(notes));

  // A missing source returns 1 and leaves no copy behind.
  EXPECT_EQ(ArchiveCopy(server, notes + "gone.txt", notes), 1);
  EXPECT_TRUE(testing_support::NamesIn(notes + "Backup" + Sep() + "Z0013").empty());
}

}  // namespace
}  // namespace zorvane
