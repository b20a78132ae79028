// The native answer, the per-receipt answer and the trace file: exact bytes, names
// and the settings that turn them off.
#include "receipts/answers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/device_fixture.h"

namespace zorvane {
namespace {

std::string Sep() { return std::string(1, platform::PathSeparator()); }

class AnswersTest : public testing_support::DeviceFixture {
 protected:
  AnswersTest() { platform::MakeDirectory(platform::PathOf(answers)); }

  const std::string answers = folder / "raspuns";
};

TEST_F(AnswersTest, NativeAnswerHasSixLinesWithTheArchivedPathInAnsi) {
  server.settings.SERVERRASPUNS = "raspuns.txt";  // relative: taken from the working folder
  folder.Write("raspuns.txt", "an old answer that is longer than the new one ..................................");

  WriteNativeAnswer(server, true, 42, "Z0013", 1234, "C:\\bonuri\\done\\Z0013\\plăţi.txt");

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
  server.settings.RASPUNSFOLDER = " " + answers + " ";

  WriteReceiptAnswer(server, false, folder / GetParam().input, "Z0013", 1234, 42, "");

  EXPECT_THAT(testing_support::NamesIn(answers), testing::ElementsAre(GetParam().answer));
}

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
  if (*GetParam().answerFolder) server.settings.RASPUNSFOLDER = folder / GetParam().answerFolder;

  WriteReceiptAnswer(server, false, folder / "bon7.inp", "Z0013", 1234, 42, "");

  EXPECT_TRUE(testing_support::NamesIn(answers).empty());
  EXPECT_THAT(testing_support::NamesIn(folder.text()), testing::ElementsAre("raspuns"));
}

INSTANTIATE_TEST_SUITE_P(Settings, ReceiptAnswerOffTest,
                         testing::Values(OffCase{"NoType", "  ", "raspuns"}, OffCase{"NoFolder", "txt", ""},
                                         OffCase{"MissingFolder", "txt", "lipsa"}),
                         [](const auto& info) { return std::string(info.param.name); });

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
  clock.Advance(61000);
  TraceLine(server, 12, "43 : 12 : 0000 : S^Pâine^1^2.50^1");

  EXPECT_EQ(folder.Read("trace.txt"),
            "20240122095341 : 0001 : 43 : 12 : 0000 : OpenBon\r\n"
            "20240122095442 : 0012 : 43 : 12 : 0000 : S^P\xE2ine^1^2.50^1\r\n");
}

TEST_F(AnswersTest, NoTraceUnlessErorIsOne) {
  server.settings.ERORIFILE = folder / "trace.txt";
  server.settings.ERORI = 2;
  TraceLine(server, 1, "x");
  server.settings.ERORI = 1;
  server.settings.ERORIFILE.clear();
  TraceLine(server, 1, "x");

  EXPECT_FALSE(folder.Exists("trace.txt"));
}

}  // namespace
}  // namespace zorvane
