// The native answer, the per-receipt answer and the trace file: exact bytes, names
// and the settings that turn them off.
#include "receipts/answers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/process.h"
#include "support/device_fixture.h"
#include "support/programs.h"
#include "unit/acting_clock.h"

namespace zorvane {
namespace {

std::string Sep() { return std::string(1, platform::PathSeparator()); }

class AnswersTest : public testing_support::DeviceFixture {
 protected:
  // Every test starts with the answers folder already made, so the test folder's only entry is
  // raspuns. Several tests check this to show that nothing else was written.
  AnswersTest() { platform::MakeDirectory(platform::PathOf(answers)); }

  const std::string answers = folder / "raspuns";
};

TEST_F(AnswersTest, NativeAnswerHasSixLinesWithTheArchivedPathInAnsi) {
  server.settings.SERVERRASPUNS = "raspuns.txt";  // relative: taken from the working folder
  // The old answer is longer than either new one, so any tail left over from it would show that
  // the file was not replaced whole.
  folder.Write("raspuns.txt", "an old answer that is longer than the new one ..................................");

  WriteNativeAnswer(server, true, 42, "Z0013", 1234, "C:\\bonuri\\done\\Z0013\\plăţi.txt");

  // number is padded to five digits and receipt to seven (42 gives 00042, 1234 gives 0001234).
  // Each of the two accented letters of the path becomes a single byte.
  EXPECT_EQ(folder.Read("raspuns.txt"),
            "[check]\r\nnumber=00042\r\nfisc=Z0013\r\nreceipt=0001234\r\n"
            "file=C:\\bonuri\\done\\Z0013\\pl\xE3\xFEi.txt\r\nbon=OK\r\n");
  WriteNativeAnswer(server, false, 7, "proba", 0, "x");
  EXPECT_EQ(folder.Read("raspuns.txt"),
            "[check]\r\nnumber=00007\r\nfisc=proba\r\nreceipt=0000000\r\nfile=x\r\nbon=EROARE\r\n");
  EXPECT_THAT(testing_support::NamesIn(folder.text()), testing::UnorderedElementsAre("raspuns", "raspuns.txt"));
}

TEST_F(AnswersTest, NoNativeAnswerWithoutItsSetting) {
  WriteNativeAnswer(server, true, 42, "Z0013", 1234, "x");
  EXPECT_THAT(testing_support::NamesIn(folder.text()), testing::ElementsAre("raspuns"));
}

struct NameCase {
  const char* name;
  const char* fileType;
  const char* input;
  const char* answer;
  friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

class ReceiptAnswerNameTest : public AnswersTest, public testing::WithParamInterface<NameCase> {};

TEST_P(ReceiptAnswerNameTest, AnswerTakesTheInputNameAndTheTypeExtension) {
  server.settings.RASPUNSFILETYPE = GetParam().fileType;
  // The spaces around the folder check that the setting is trimmed.
  server.settings.RASPUNSFOLDER = " " + answers + " ";

  // Here false produces an OK answer and true an ERR one, as the content test below shows.
  WriteReceiptAnswer(server, false, folder / GetParam().input, "Z0013", 1234, 42, "");

  EXPECT_THAT(testing_support::NamesIn(answers), testing::ElementsAre(GetParam().answer));
}

// The extension is what follows the type's last dot after trimming, and "*.txt" gives the same
// name as "txt". The input loses only its own last extension, so bon.7.inp becomes bon.7.c.
INSTANTIATE_TEST_SUITE_P(Names, ReceiptAnswerNameTest,
                         testing::Values(NameCase{"BareExtension", "txt", "bon7.inp", "bon7.txt"},
                                         NameCase{"Mask", "*.txt", "bon7.inp", "bon7.txt"},
                                         NameCase{"TrimmedMask", " *.ans ", "bon7.inp", "bon7.ans"},
                                         NameCase{"LastDotOnly", "a.b.c", "bon.7.inp", "bon.7.c"},
                                         NameCase{"InputWithoutExtension", "txt", "bon7", "bon7.txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnswersTest, ReceiptAnswerContentReplacesAnOldOneInUtf8) {
  server.settings.RASPUNSFILETYPE = "txt";
  server.settings.RASPUNSFOLDER = answers;
  const std::string answer = "raspuns" + Sep() + "bon7.txt";
  folder.Write(answer, "an old answer");

  WriteReceiptAnswer(server, false, folder / "bon7.inp", "Z0013", 1234, 42, "");
  EXPECT_EQ(folder.Read(answer), "OK\r\nnumber=00042\r\nfisc=Z0013\r\nreceipt=0001234\r\n");

  // The error text goes unchanged, in UTF-8, into an err= line; with an empty text, as above,
  // there is no err line. Numbers are padded the same way: 3 gives 00003 and 5 gives 0000005.
  WriteReceiptAnswer(server, true, folder / "bon7.inp", "proba", 5, 3, "Hârtie lipsă");
  EXPECT_EQ(folder.Read(answer), "ERR\r\nnumber=00003\r\nfisc=proba\r\nreceipt=0000005\r\nerr=Hârtie lipsă\r\n");
  EXPECT_THAT(testing_support::NamesIn(answers), testing::ElementsAre("bon7.txt"));
}

struct OffCase {
  const char* name;
  const char* fileType;
  const char* answerFolder;  // relative to the test folder; "" leaves RASPUNSFOLDER unset
};

class ReceiptAnswerOffTest : public AnswersTest, public testing::WithParamInterface<OffCase> {};

TEST_P(ReceiptAnswerOffTest, NothingIsWritten) {
  server.settings.RASPUNSFILETYPE = GetParam().fileType;
  // lipsa is never created, so MissingFolder points RASPUNSFOLDER at a folder that does not exist.
  if (*GetParam().answerFolder) server.settings.RASPUNSFOLDER = folder / GetParam().answerFolder;

  WriteReceiptAnswer(server, false, folder / "bon7.inp", "Z0013", 1234, 42, "");

  EXPECT_TRUE(testing_support::NamesIn(answers).empty());
  // Nothing may appear anywhere else in the test folder either, so a missing answer folder is not
  // created.
  EXPECT_THAT(testing_support::NamesIn(folder.text()), testing::ElementsAre("raspuns"));
}

// NoType shows that a type made only of spaces counts as no type.
INSTANTIATE_TEST_SUITE_P(Settings, ReceiptAnswerOffTest,
                         testing::Values(OffCase{"NoType", "  ", "raspuns"}, OffCase{"NoFolder", "txt", ""},
                                         OffCase{"MissingFolder", "txt", "lipsa"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The old answer still open in the point-of-sale program, a separate process that
// reads it through its own file stream (on Windows without delete sharing).
class ReaderHeldAnswerTest : public AnswersTest {
 protected:
  ReaderHeldAnswerTest() {
    server.settings.RASPUNSFILETYPE = "txt";
    server.settings.RASPUNSFOLDER = answers;
    folder.Write(kAnswer, kOld);
  }
  // This runs before the base fixture's members, the test folder among them, are destroyed, so the
  // helper lets go of the answer before its folder is removed.
  ~ReaderHeldAnswerTest() override {
    if (held_) Release();
  }

  void HoldOpen() {
    platform::StartOptions options;
    options.hidden = true;
    // held_ is set before the start, so the destructor still writes the release file when an
    // assertion below ends the test early.
    held_ = true;
    ASSERT_TRUE(platform::StartProgram(
        testing_support::ProgramPath("hold_for_reading"),
        testing_support::QuoteParameters({folder / kAnswer, folder / "read", folder / "release", "30000"}), options));
    // The ready file holding the whole old answer proves that the helper has the answer open
    // before the test goes on.
    ASSERT_TRUE(testing_support::WaitFor([&] { return folder.Read("read") == kOld; }, 20000))
        << "the reader never read";
  }
  // Lets the reader go and waits until it has.
  void Release() {
    // Release can run twice, once from the test and once from the destructor, so the release file
    // is written only once.
    if (!folder.Exists("release")) folder.Write("release", "");
    EXPECT_TRUE(testing_support::WaitFor(
        [&] { return platform::IsReleasedByWriter(platform::PathOf(folder / kAnswer)); }, 20000));
  }
  std::string Log() const { return folder.Read("log.log"); }

  const std::string kAnswer = "raspuns" + Sep() + "bon7.txt";
  const std::string kOld = "OK\r\nnumber=00041\r\nfisc=Z0013\r\nreceipt=0001233\r\n";
  const std::string kNew = "OK\r\nnumber=00042\r\nfisc=Z0013\r\nreceipt=0001234\r\n";
  const std::string kWaitLine = "Astept sa pot inlocui raspunsul " + folder / kAnswer;
  const std::string kGiveUpLine = "Raspunsul " + folder / kAnswer + " nu a putut fi inlocuit in 10 s; ramane cel vechi";

 private:
  bool held_ = false;
};

TEST_F(ReaderHeldAnswerTest, NewAnswerReplacesTheOldOnceTheReaderLetsGo) {
  HoldOpen();
  // A server with its own ActingClock, so each sleep during the writer's retries runs onSleep and
  // the test can act as the reader meanwhile.
  testing_support::ActingClock acting;
  Server writing{acting, ui, folder.text()};
  writing.settings = server.settings;
  int sleeps = 0;
  acting.onSleep = [&](std::int64_t elapsedMs) {
    ++sleeps;
    // Meanwhile the folder shows the old answer whole and nothing else the program's masks could take.
    EXPECT_EQ(folder.Read(kAnswer), kOld);
    for (const std::string& name : testing_support::NamesIn(answers))
      EXPECT_TRUE(name == "bon7.txt" || platform::IsDirectory(platform::PathOf(answers + Sep() + name))) << name;
    // The reader is released once simulated time reaches 500 ms. With the writer sleeping 25 ms at
    // a time, that is the 20th sleep (20 × 25 = 500), which the Windows checks below expect.
    if (elapsedMs == 500) Release();
  };

  WriteReceiptAnswer(writing, false, folder / "bon7.inp", "Z0013", 1234, 42, "");

  EXPECT_EQ(folder.Read(kAnswer), kNew);
  EXPECT_THAT(testing_support::NamesIn(answers), testing::ElementsAre("bon7.txt"));
  EXPECT_THAT(Log(), testing::Not(testing::HasSubstr(kGiveUpLine)));
  if (testing_support::OnWindows()) {  // the reader holds up the rename until it lets go
    EXPECT_EQ(acting.SleptMs(), 500);
    EXPECT_EQ(sleeps, 20);  // every 25 ms
    EXPECT_THAT(Log(), testing::HasSubstr(kWaitLine));
    // The first and the last occurrence being the same means the wait line was logged exactly
    // once.
    EXPECT_EQ(Log().find(kWaitLine), Log().rfind(kWaitLine)) << "logged once";
  } else {  // a rename does not wait for readers here
    EXPECT_EQ(acting.SleptMs(), 0);
    EXPECT_THAT(Log(), testing::Not(testing::HasSubstr(kWaitLine)));
  }
}

struct BlockedCase {
  const char* name;
  bool reader;  // else a folder stands at the answer's name
};

class BlockedAnswerTest : public ReaderHeldAnswerTest, public testing::WithParamInterface<BlockedCase> {};

TEST_P(BlockedAnswerTest, GivenTenSecondsThenLoggedAndTheOldStays) {
  if (GetParam().reader) {
    if (!testing_support::OnWindows()) GTEST_SKIP() << "readers never hold up a rename here";
    HoldOpen();
  } else {
    // A folder standing at the answer's name blocks the replacement on every system, unlike a
    // reader.
    platform::ForceDelete(platform::PathOf(folder / kAnswer));
    platform::MakeDirectory(platform::PathOf(folder / kAnswer));
  }

  WriteReceiptAnswer(server, false, folder / "bon7.inp", "Z0013", 1234, 42, "");

  // The writer sleeps on the fixture's test clock. Exactly 10000 ms means it tried for the whole
  // ten seconds and then gave up.
  EXPECT_EQ(clock.SleptMs(), 10000);
  if (GetParam().reader) {
    // In the folder case the name belongs to a folder, so only the reader case can check the old
    // content.
    EXPECT_EQ(folder.Read(kAnswer), kOld);
  }
  EXPECT_THAT(testing_support::NamesIn(answers), testing::ElementsAre("bon7.txt")) << "the new one was cleared away";
  EXPECT_THAT(Log(), testing::HasSubstr(kWaitLine));
  EXPECT_THAT(Log(), testing::HasSubstr(kGiveUpLine));
  EXPECT_EQ(Log().find(kGiveUpLine), Log().rfind(kGiveUpLine)) << "logged once";
}

INSTANTIATE_TEST_SUITE_P(Blocks, BlockedAnswerTest,
                         testing::Values(BlockedCase{"ReaderThatNeverLetsGo", true},
                                         BlockedCase{"FolderInTheWay", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The Z report answer has a fixed name; only the extension, txt, comes from the type.
TEST_F(AnswersTest, ZReportAnswerIsNamedRaportfiscalz) {
  server.settings.RASPUNSFILETYPE = "*.txt";
  server.settings.RASPUNSFOLDER = answers;

  WriteZReportAnswer(server, "Z0014", 1240, 43);

  EXPECT_EQ(folder.Read("raspuns" + Sep() + "raportfiscalz.txt"),
            "OK\r\nnumber=00043\r\nfisc=Z0014\r\nreceipt=0001240\r\n");
}

TEST_F(AnswersTest, TraceLinesAreAppendedInAnsi) {
  server.settings.ERORIFILE = folder / "trace.txt";
  server.settings.ERORI = 1;

  TraceLine(server, 1, "43 : 12 : 0000 : OpenBon");
  // The lines take their time from the fixture's test clock, so advancing 61 s moves the stamp
  // from 09:53:41 to 09:54:42.
  clock.Advance(61000);
  TraceLine(server, 12, "43 : 12 : 0000 : S^Pâine^1^2.50^1");

  // The second field is the code padded to four digits (1 gives 0001, 12 gives 0012). Each line
  // ends with CR LF, and the accented letter becomes a single byte.
  EXPECT_EQ(folder.Read("trace.txt"),
            "20240122095341 : 0001 : 43 : 12 : 0000 : OpenBon\r\n"
            "20240122095442 : 0012 : 43 : 12 : 0000 : S^P\xE2ine^1^2.50^1\r\n");
}

TEST_F(AnswersTest, NoTraceUnlessErorIsOne) {
  server.settings.ERORIFILE = folder / "trace.txt";
  // ERORI 2 writes nothing, and neither does ERORI 1 with no file name.
  server.settings.ERORI = 2;
  TraceLine(server, 1, "x");
  server.settings.ERORI = 1;
  server.settings.ERORIFILE.clear();
  TraceLine(server, 1, "x");

  EXPECT_FALSE(folder.Exists("trace.txt"));
}

}  // namespace
}  // namespace zorvane
