// Karat, Zeka and FprWin files converted on a scripted printer (12 Z reports made,
// receipt number 41): the native files queued in SERVERDIR, the archive places of the
// Tremol and the FprWin folders, the FprWin answer before and after the conversion,
// kept FprWin files converted once, refused files in the bad folder, the output name's
// counter, and a FprWin hand-over stopped after any step and finished after a restart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "converters/conversion_handover.h"
#include "converters/fixed_position.h"
#include "platform/files.h"
#include "server/folder_scan.h"
#include "support/converter_fixture.h"

namespace zorvane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

using testing_support::Sep;

const std::string kSale = "*P\xC3\xA2ine \xC8\x99i ap\xC4\x83 00000250200000200011 ";
const std::string kNativeSale = "V|P\xC3\xA2ine \xC5\x9Fi ap\xC4\x83                              |1|2.50|2.000|0|0|1";
const std::string kAnswer42 = "[check]\r\nnumber=00042\r\n";

class FixedFileTest : public testing_support::ConverterFixture {
 protected:
  FixedFileTest() : ConverterFixture({"Tremol", "FprWin", "FprWin2"}) {
    server.settings.TREMOL = folder / "Tremol" + Sep();
    server.settings.FPRWIN = folder / "FprWin" + Sep();
    server.settings.FPRWINN[1] = folder / "FprWin2" + Sep();
  }

  std::string Bonuri(const std::string& name) const { return folder / "Bonuri" + Sep() + name; }

  // The files of the bad folder for the period Z0013.
  std::vector<std::string> Bad() const { return Files("Bonuri" + Sep() + "bad" + Sep() + "Z0013"); }
};

TEST_F(FixedFileTest, TremolFileIsQueuedWithItsCashFileAfterItAndArchived) {
  server.settings.FPRWINRASPUNS = folder / "nrbon.txt";
  const std::string content = "KARAT\r\n" + kSale + "\r\nR -00001000\r\nR 1          00000300\r\n+0000005021\r\n";
  const std::string input = Input("Tremol", "bon.txt", content);

  EXPECT_EQ(ConvertFixedFile(server, input, 1), Bonuri("[TREMOL]bon0.txt"));

  EXPECT_EQ(Queued("[TREMOL]bon0.txt"), kNativeSale + "\r\nP|1|3.00\r\nU|0|0.50|1\r\nP|0|0\r\n");
  EXPECT_THAT(Files("Bonuri"), ElementsAre("[TREMOL]bon0.txt"));
  EXPECT_EQ(Archived("Tremol", "bon.txt"), content);
  EXPECT_THAT(Files("Tremol"), IsEmpty());
  // Before the conversion, in any mode: the number of the receipt to come.
  EXPECT_EQ(folder.Read("nrbon.txt"), kAnswer42);
  EXPECT_FALSE(folder.Exists("nrbon.txt.fprwinraspuns"));
  for (const std::string& line :
       std::vector<std::string>{"linia 1: KARAT\r\n", "linia 3: R -00001000\r\n", "linia 5: +0000005021\r\n"})
    EXPECT_THAT(Log(), HasSubstr(" :> Tremol: " + input + " " + line));
  EXPECT_THAT(Log(), HasSubstr("Tremol: " + input + " - convertit in " + Bonuri("[TREMOL]bon0.txt")));

  // The cash out follows once the receipt has been printed, under a name SERVERDIR takes.
  platform::ForceDelete(platform::PathOf(Bonuri("[TREMOL]bon0.txt")));
  EXPECT_TRUE(FinishPendingConversion(server));
  const std::vector<std::string> queued = Files("Bonuri");
  ASSERT_THAT(queued, SizeIs(1));
  EXPECT_TRUE(std::regex_match(queued[0], std::regex("bon\\.txt20240122095341-[0-9]+\\.txt"))) << queued[0];
  EXPECT_TRUE(MatchesMaskList(queued[0], Settings{}.SERVERFILE));
  EXPECT_EQ(Queued(queued[0]), "-|10.00\r\n");
}

TEST_F(FixedFileTest, FprWinFileIsArchivedInTheFirstFprWinFolderAndAnsweredAroundTheConversion) {
  server.settings.FPRWINRASPUNS = folder / "nrbon.txt";
  server.settings.FPRWINWAIT = 300;
  // The number before the conversion, then the one after it.
  printer->AnswerInt("GetBonNumber", {41, 44});
  const std::string content = "ZEKA\r\n" + kSale + "\r\nT         0  00001000\r\n";

  ConvertFixedFile(server, Input("FprWin2", "bon.txt", content), 5);

  EXPECT_EQ(Queued("[TREMOL]bon0.txt"), kNativeSale + "\r\nP|0|10.00\r\nP|0|0\r\n");
  EXPECT_EQ(Archived("FprWin", "bon.txt"), content);
  EXPECT_THAT(testing_support::NamesIn(folder / "FprWin2"), IsEmpty());
  EXPECT_EQ(folder.Read("nrbon.txt"), "[check]\r\nnumber=00045\r\n");
  EXPECT_FALSE(folder.Exists("nrbon.txt.fprwinraspuns"));
  // 250 + 250 ms around each of the three answers, and FPRWINWAIT before the input goes.
  EXPECT_EQ(clock.SleptMs(), 3 * 500 + 300);
  EXPECT_THAT(Log(), HasSubstr("FprWin: " + folder / "FprWin2" + Sep() + "bon.txt - convertit in "));
}

TEST_F(FixedFileTest, KeptFprWinFileIsConvertedOnceWhileItStaysUnchanged) {
  server.settings.FPRWINNUSTERGE = true;
  server.settings.FPRWINRASPUNS = folder / "nrbon.txt";
  const std::string content = "KARAT\r\n" + kSale + "\r\n";
  const std::string input = Input("FprWin", "bon.txt", content);

  EXPECT_EQ(ConvertFixedFile(server, input, 5), Bonuri("[TREMOL]bon0.txt"));
  EXPECT_THAT(Files("FprWin"), ElementsAre("bon.txt"));
  EXPECT_EQ(Archived("FprWin", "bon.txt"), content);
  EXPECT_THAT(folder.Read("fprwinpastrate"), HasSubstr("|" + input + "\r\n"));
  EXPECT_FALSE(folder.Exists("nrbon.txt"));  // no answer while inputs are kept

  // Printed; the next passes find the input again and leave it alone.
  platform::ForceDelete(platform::PathOf(Bonuri("[TREMOL]bon0.txt")));
  EXPECT_EQ(ConvertFixedFile(server, input, 5), "");
  EXPECT_EQ(ConvertFixedFile(server, input, 5), "");
  EXPECT_THAT(Files("Bonuri"), IsEmpty());
  const std::string kept = "bon.txt a fost convertit si este pastrat";
  ASSERT_THAT(Log(), HasSubstr(kept));
  EXPECT_EQ(Log().find(kept), Log().rfind(kept)) << "logged once";

  // Written anew by the register: a new receipt.
  folder.Write("FprWin" + Sep() + "bon.txt", "KARAT\r\nR 0          00000100\r\n");
  EXPECT_EQ(ConvertFixedFile(server, input, 5), Bonuri("[TREMOL]bon0.txt"));
  EXPECT_EQ(Queued("[TREMOL]bon0.txt"), "P|0|1.00\r\nP|0|0\r\n");
  EXPECT_EQ(ConvertFixedFile(server, input, 5), "");

  // Written again with the same receipt: a new one too.
  platform::ForceDelete(platform::PathOf(Bonuri("[TREMOL]bon0.txt")));
  const std::string same = folder.Read("FprWin" + Sep() + "bon.txt");
  folder.Write("FprWin" + Sep() + "bon.txt", same);
  std::filesystem::last_write_time(platform::PathOf(input),
                                   std::filesystem::last_write_time(platform::PathOf(input)) + std::chrono::seconds(2));
  EXPECT_EQ(ConvertFixedFile(server, input, 5), Bonuri("[TREMOL]bon0.txt"));
  EXPECT_EQ(ConvertFixedFile(server, input, 5), "");

  // Gone from its folder: forgotten with the next file kept.
  platform::ForceDelete(platform::PathOf(input));
  platform::ForceDelete(platform::PathOf(Bonuri("[TREMOL]bon0.txt")));
  const std::string other = Input("FprWin", "alt.txt", content);
  ConvertFixedFile(server, other, 5);
  EXPECT_THAT(folder.Read("fprwinpastrate"), Not(HasSubstr(input)));
  EXPECT_THAT(folder.Read("fprwinpastrate"), HasSubstr(other));
}

struct RefusedCase {
  const char* name;
  std::string content;
  std::string why;
  friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

class FixedRefusedTest : public FixedFileTest, public testing::WithParamInterface<RefusedCase> {};

// Nothing is printed and nothing answered; the file leaves its folder once, for the bad folder.
TEST_P(FixedRefusedTest, GoesToTheBadFolderLogged) {
  server.settings.FPRWINRASPUNS = folder / "nrbon.txt";
  const std::string input = Input("FprWin", "bon.txt", GetParam().content);

  EXPECT_EQ(ConvertFixedFile(server, input, 5), "");

  EXPECT_THAT(Files("Bonuri"), IsEmpty());
  EXPECT_THAT(Files("FprWin"), IsEmpty());
  const std::vector<std::string> bad = Bad();
  ASSERT_THAT(bad, SizeIs(1));
  EXPECT_TRUE(std::regex_match(bad[0], std::regex("\\[[0-9]{14}\\]bon\\.txt"))) << bad[0];
  EXPECT_EQ(folder.Read("Bonuri" + Sep() + "bad" + Sep() + "Z0013" + Sep() + bad[0]), GetParam().content);
  EXPECT_THAT(Log(), HasSubstr("FprWin: " + input + " - nu se tipareste, mutat in "));
  EXPECT_THAT(Log(), HasSubstr(GetParam().why));
  EXPECT_FALSE(folder.Exists("nrbon.txt"));
  EXPECT_FALSE(folder.Exists("Bonuri" + Sep() + ".conversie"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, FixedRefusedTest,
    testing::Values(RefusedCase{"UnknownHeader", "DATECS\r\n" + kSale + "\r\n", "antetul \"DATECS\" nu este KARAT"},
                    RefusedCase{"BuyerInAFileWithAnUnknownHeader", "BON\r\n" + kSale + "\r\nPCUI:RO1\r\n",
                                "antetul \"BON\""},
                    RefusedCase{"LineThatCannotBeRead", "KARAT\r\n" + kSale + "\r\nR 1          0000x300\r\n",
                                "linia 3 (R 1          0000x300): pozitiile 14-21 nu sunt cifre"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(FixedFileTest, BuyerLineIsMovedAfterTheHeaderAlsoInTheArchivedInput) {
  ConvertFixedFile(server, Input("Tremol", "bon.txt", "KARAT\r\n" + kSale + "\r\nPCUI:RO123|Firma\r\n"), 1);

  EXPECT_EQ(Queued("[TREMOL]bon0.txt"), "C|RO123|Firma| |\r\n" + kNativeSale + "\r\nP|0|0\r\n");
  EXPECT_EQ(Archived("Tremol", "bon.txt"), "KARAT\r\nPCUI:RO123|Firma\r\n" + kSale + "\r\nEND KARAT\r\n");
}

TEST_F(FixedFileTest, OutputCounterIsDrawnAgainWhileTheNameIsTakenThenTheInputWaits) {
  folder.Write("Bonuri" + Sep() + "[TREMOL]bon0.txt", "V|altul\r\n");
  folder.Write("Bonuri" + Sep() + "[TREMOL]bon1.txt", "V|altul\r\n");
  EXPECT_EQ(ConvertFixedFile(server, Input("Tremol", "bon.txt", "KARAT\r\n" + kSale + "\r\n"), 1),
            Bonuri("[TREMOL]bon2.txt"));
  EXPECT_EQ(Queued("[TREMOL]bon2.txt"), kNativeSale + "\r\nP|0|0\r\n");
  // A name without extension gets none.
  EXPECT_EQ(ConvertFixedFile(server, Input("Tremol", "txt7", "KARAT\r\n" + kSale + "\r\n"), 1),
            Bonuri("[TREMOL]txt70"));

  for (int counter = 0; counter < 1000; ++counter)
    folder.Write("Bonuri" + Sep() + "[TREMOL]x" + std::to_string(counter) + ".txt", "");
  const std::string input = Input("Tremol", "x.txt", "KARAT\r\n" + kSale + "\r\n");
  EXPECT_EQ(ConvertFixedFile(server, input, 1), "");
  EXPECT_EQ(ConvertFixedFile(server, input, 1), "");
  EXPECT_THAT(Files("Tremol"), ElementsAre("x.txt"));
  const std::string wait = "x.txt asteapta: niciun nume liber";
  ASSERT_THAT(Log(), HasSubstr(wait));
  EXPECT_EQ(Log().find(wait), Log().rfind(wait)) << "logged once";
}

struct HandOverCase {
  const char* name;
  ConvertedFile::Input inputGoes;
  bool answered;
  std::size_t steps;
  friend void PrintTo(const HandOverCase& c, std::ostream* os) { *os << c.name; }
};

class FixedHandOverTest : public FixedFileTest, public testing::WithParamInterface<HandOverCase> {};

// The hand-over of a FprWin file stopped after each of its steps (the server killed
// there) and finished by the next start: the receipt queued once, the input archived
// once and then deleted or kept (and remembered), the answer published, nothing left.
TEST_P(FixedHandOverTest, StoppedAfterAnyStepIsFinishedOnceAfterARestart) {
  const HandOverCase& c = GetParam();
  const std::string content = "KARAT\r\n" + kSale + "\r\n";
  const std::string input = Input("FprWin2", "bon.txt", content);
  const std::string answer = folder / "nrbon.txt";
  ConvertedFile converted{input, server.settings.FPRWIN, {{Bonuri("[TREMOL]bon5.txt"), "V|x\r\nP|0|0\r\n"}}};
  converted.inputGoes = c.inputGoes;
  converted.pauseBeforeInputDeleteMs = 300;
  if (c.answered) converted.answers = {{answer, kAnswer42, 0, true}, {answer, kAnswer42, 0, true}};
  for (std::size_t stopAfter = 0; stopAfter <= c.steps; ++stopAfter) {
    SCOPED_TRACE("stopped after " + std::to_string(stopAfter) + " steps");
    ASSERT_TRUE(RecordConversion(server, converted));
    EXPECT_EQ(FinishPendingConversion(server, stopAfter), stopAfter == c.steps);

    platform::TestClock restartClock;
    Server restarted{restartClock, ui, folder.text()};
    restarted.settings = server.settings;
    restarted.device.object = printer;
    restarted.device.fiscalized = 1;
    EXPECT_TRUE(FinishPendingConversion(restarted));

    EXPECT_THAT(Files("Bonuri"), ElementsAre("[TREMOL]bon5.txt"));
    EXPECT_EQ(Archived("FprWin", "bon.txt"), content);
    EXPECT_EQ(folder.Exists("nrbon.txt") ? folder.Read("nrbon.txt") : "", c.answered ? kAnswer42 : "");
    EXPECT_FALSE(folder.Exists("nrbon.txt.fprwinraspuns"));
    if (c.inputGoes == ConvertedFile::Input::CopiedAndKept) {
      EXPECT_THAT(Files("FprWin2"), ElementsAre("bon.txt"));
      EXPECT_THAT(folder.Read("fprwinpastrate"), HasSubstr("|" + input + "\r\n"));
    } else {
      EXPECT_THAT(Files("FprWin2"), IsEmpty());
    }
    EXPECT_FALSE(platform::FileExists(platform::PathOf(ConversionStagingFolder(server))));

    // The next round starts from the same input.
    for (const char* name : {"nrbon.txt", "fprwinpastrate"}) platform::ForceDelete(platform::PathOf(folder / name));
    platform::RemoveTree(platform::PathOf(folder / "FprWin" + Sep() + "Backup"));
    platform::RemoveTree(platform::PathOf(folder / "Bonuri"));
    platform::MakeDirectory(platform::PathOf(folder / "Bonuri"));
    folder.Write("FprWin2" + Sep() + "bon.txt", content);
  }
}

INSTANTIATE_TEST_SUITE_P(FprWin, FixedHandOverTest,
                         // Deleted: the receipt, the copy, the answer, the pause, the deletion, the answer, the record.
                         // Kept: the receipt, the copy, the note, the record.
                         testing::Values(HandOverCase{"Deleted", ConvertedFile::Input::CopiedThenDeleted, true, 7},
                                         HandOverCase{"DeletedWithoutAnswers", ConvertedFile::Input::CopiedThenDeleted,
                                                      false, 5},
                                         HandOverCase{"Kept", ConvertedFile::Input::CopiedAndKept, false, 4}),
                         [](const testing::TestParamInfo<HandOverCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvane
