// The FprWin answer file: a new number each time the register removes it, counted in
// "fprwincounter" and wrapping after 99999.
#include "operator/fprwin_answer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "operator/operator_loop.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "support/device_fixture.h"
#include "support/test_folder.h"

namespace zorvane {
namespace {

// Every test starts with the answer file at folder/nrbon.txt and renewal switched on, so
// FprWinAnswer writes unless a test changes these settings.
class FprWinAnswerTest : public testing::Test {
 protected:
  FprWinAnswerTest() {
    server.settings.FPRWINRASPUNS = folder / "nrbon.txt";
    server.settings.FPRWINRASPUNSNUSTERGE = true;
  }

  testing_support::TestFolder folder;
  platform::TestClock clock;
  testing_support::ScriptedOperator ui;
  // Members are built in declaration order, so the server must stay after folder, clock and ui,
  // which it is handed when it is constructed.
  Server server{clock, ui, folder.text()};
};

// present false means no counter file is written before the call; before is that file's content,
// after its expected content after one call, and number the five-digit number expected in the
// answer.
struct CounterCase {
  const char* name;
  bool present;
  std::string before;
  std::string after;
  std::string number;
  friend void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.name; }
};

class FprWinCounterTest : public FprWinAnswerTest, public testing::WithParamInterface<CounterCase> {};

// One call with no answer file present. For example "41\r\n" becomes the counter "42" and the
// number 00042: the number is zero-padded to five digits, while the counter is saved with no
// padding and no line end.
TEST_P(FprWinCounterTest, NextNumberWrittenToCounterAndAnswer) {
  if (GetParam().present) folder.Write("fprwincounter", GetParam().before);
  FprWinAnswer(server);
  EXPECT_EQ(folder.Read("fprwincounter"), GetParam().after);
  const std::string answer = "[check]\r\nnumber=" + GetParam().number + "\r\n";
  EXPECT_EQ(folder.Read("nrbon.txt"), answer);
  EXPECT_EQ(folder.Read("nrbon.txt.fprwinraspuns"), answer);  // the staging copy stays
}

// A missing counter and the unreadable "abc" both start at 1, and 99999 wraps to 1. For
// "7\r\n99\r\n" only the 7 is read, giving 8. The last argument names each case after its name
// field.
INSTANTIATE_TEST_SUITE_P(Counters, FprWinCounterTest,
                         testing::Values(CounterCase{"Missing", false, "", "1", "00001"},
                                         CounterCase{"SeededWithLineEnd", true, "41\r\n", "42", "00042"},
                                         CounterCase{"WithoutLineEnd", true, "1234", "1235", "01235"},
                                         CounterCase{"OnlyTheFirstLineCounts", true, "7\r\n99\r\n", "8", "00008"},
                                         CounterCase{"LastNumberWraps", true, "99999", "1", "00001"},
                                         CounterCase{"Unreadable", true, "abc", "1", "00001"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With counter 9 the first call writes 00010. The second finds that answer still present and
// leaves the counter at 10. Once the file is emptied, the third call counts it as gone and writes
// 00011.
TEST_F(FprWinAnswerTest, NewAnswerOnlyWhenTheOldOneIsGoneOrEmpty) {
  folder.Write("fprwincounter", "9");
  FprWinAnswer(server);
  FprWinAnswer(server);
  EXPECT_EQ(folder.Read("fprwincounter"), "10");  // the answer was still there
  folder.Write("nrbon.txt", "");
  FprWinAnswer(server);
  EXPECT_EQ(folder.Read("nrbon.txt"), "[check]\r\nnumber=00011\r\n");
}

// SleptMs totals every sleep so far. With FPRWINWAIT 500 one write pauses 750 ms in all. A call
// that finds the answer still present adds nothing.
TEST_F(FprWinAnswerTest, PausesBeforeAndAfterTheAnswer) {
  server.settings.FPRWINWAIT = 500;
  FprWinAnswer(server);
  EXPECT_EQ(clock.SleptMs(), 750);
  FprWinAnswer(server);
  EXPECT_EQ(clock.SleptMs(), 750);  // nothing to do, no pause
}

// A bare file name is placed in the folder the server was constructed with.
TEST_F(FprWinAnswerTest, RelativeAnswerTakenFromTheWorkingFolder) {
  server.settings.FPRWINRASPUNS = "nr.txt";
  FprWinAnswer(server);
  EXPECT_EQ(folder.Read("nr.txt"), "[check]\r\nnumber=00001\r\n");
}

// An empty answer leaves FPRWINRASPUNS empty, and keep sets FPRWINRASPUNSNUSTERGE.
struct OffCase {
  const char* name;
  const char* answer;
  bool keep;
  friend void PrintTo(const OffCase& c, std::ostream* os) { *os << c.name; }
};

class FprWinAnswerOffTest : public FprWinAnswerTest, public testing::WithParamInterface<OffCase> {};

// Either an empty answer path or renewal switched off means no file at all is created, not even
// the counter or the staging copy, and there is no pause.
TEST_P(FprWinAnswerOffTest, NothingWritten) {
  server.settings.FPRWINRASPUNS = GetParam().answer[0] != 0 ? folder / GetParam().answer : "";
  server.settings.FPRWINRASPUNSNUSTERGE = GetParam().keep;
  FprWinAnswer(server);
  EXPECT_EQ(testing_support::NamesIn(folder.text()).size(), 0u);
  EXPECT_EQ(clock.SleptMs(), 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, FprWinAnswerOffTest,
                         testing::Values(OffCase{"NoAnswerFile", "", true},
                                         OffCase{"AnswerNotRenewed", "nrbon.txt", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// In the loop: each time the register removes the answer, the next pass writes the next number.
TEST_F(FprWinAnswerTest, LoopRenewsTheAnswerEachTimeItIsRemoved) {
  OperatorLoop loop;
  StartOperatorLoop(server, loop);
  std::string numbers;
  for (int round = 0; round < 3; ++round) {
    for (int pass = 0; pass < 5; ++pass) OperatorLoopPass(server, loop);
    // Offset 16 is just past "[check]\r\nnumber=" (7 + 2 + 7 characters), so this takes the five
    // digits. Deleting the file stands for the register removing it.
    numbers += folder.Read("nrbon.txt").substr(16, 5) + " ";
    ASSERT_TRUE(platform::ForceDelete(platform::PathOf(folder / "nrbon.txt")));
  }
  EXPECT_EQ(numbers, "00001 00002 00003 ");
  // A counter of 3 after fifteen passes shows that passes made while the answer still existed did
  // not advance it.
  EXPECT_EQ(folder.Read("fprwincounter"), "3");
}

}  // namespace
}  // namespace zorvane
