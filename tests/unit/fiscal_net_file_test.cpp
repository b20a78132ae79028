// FiscalNet files converted on a scripted printer (12 Z reports made, receipt 41 the
// last): the native files queued in SERVERDIR under their stamped names, the answer,
// the archived input, the working copy, and the files that are never taken.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "converters/conversion_handover.h"
#include "converters/fiscal_net.h"
#include "platform/files.h"
#include "server/text.h"
#include "support/device_fixture.h"

namespace zorvane {
namespace {

using platform::Variant;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

// The platform's separator as a one-character string, appended wherever a folder path needs a
// trailing separator.
std::string Sep() { return std::string(1, platform::PathSeparator()); }

// "[FiscalNet][<the test clock's stamp>]<name><4 digits>.txt"
const std::string kQueuedShape = "\\[FiscalNet\\]\\[20240122095341\\]";

class FiscalNetFileTest : public testing_support::DeviceFixture {
 protected:
  // Creates the input, queue and answer folders, plus FiscalNet's "backup" archive folder. It
  // scripts a device with 12 Z reports made and receipt number 41.
  FiscalNetFileTest() {
    for (const char* name : {"Bonuri", "FiscalNet", "Raspuns"})
      platform::MakeDirectory(platform::PathOf(folder / name));
    // The archive folder as the configuration makes it, in the case FiscalNet drivers use.
    platform::MakeDirectory(platform::PathOf(folder / "FiscalNet" + Sep() + "backup"));
    server.settings.SERVERDIR = folder / "Bonuri" + Sep();
    // The archive still lands in FiscalNet<sep>backup<sep>Z0013, so the missing separator must not
    // matter to the conversion.
    server.settings.FISCALNET = folder / "FiscalNet";  // without its separator
    // Each star takes the input's name without its last extension, so bon1.txt is answered in
    // bon1.out.
    server.settings.FISCALNETRASPUNS = folder / "Raspuns" + Sep() + "*.out";
    server.device.fiscalized = 1;
    printer->AnswerObject("GetDailyReport", {{"counter", Variant::Int(12)}});
    // Receipt number 41 is what the answer reports as NRBON=41.
    printer->AnswerInt("GetBonNumber", {41});
  }

  // Writes an input file and returns its absolute path, the form ConvertFiscalNetFile takes.
  std::string Input(const std::string& name, const std::string& bytes) {
    folder.Write("FiscalNet" + Sep() + name, bytes);
    return folder / "FiscalNet" + Sep() + name;
  }

  // Lists only files, so subfolders such as FiscalNet's backup do not count as inputs or outputs.
  std::vector<std::string> Files(const std::string& name) const {
    std::vector<std::string> files;
    for (const std::string& entry : testing_support::NamesIn(folder / name))
      if (!platform::IsDirectory(platform::PathOf(folder / name + Sep() + entry))) files.push_back(entry);
    return files;
  }

  // The archive folder for period Z0013, which follows from the 12 scripted Z reports.
  std::vector<std::string> ArchivedNames() const {
    return testing_support::NamesIn(folder / "FiscalNet" + Sep() + "backup" + Sep() + "Z0013");
  }

  std::string Log() const { return folder.Read("log.log"); }
  std::string Queued(const std::string& name) const { return folder.Read("Bonuri" + Sep() + name); }
};

TEST_F(FiscalNetFileTest, FileIsQueuedAnsweredAndArchived) {
  // Windows-1250: "Pâine şi apă".
  const std::string content = "S^P\xE2ine \xBAi ap\xE3^450^2000^buc^1^1\r\nDP^1000\r\nST\r\nP^2^500\r\nP^1^0\r\n";
  const std::string input = Input("bon1.txt", content);

  ConvertFiscalNetFile(server, input);

  const std::vector<std::string> queued = Files("Bonuri");
  ASSERT_THAT(queued, SizeIs(1));
  EXPECT_TRUE(std::regex_match(queued[0], std::regex(kQueuedShape + "bon1\\.txt[0-9]{4}\\.txt"))) << queued[0];
  // Worked numbers: price 450 in hundredths gives 4.50, and quantity 2000 in thousandths gives
  // 2.000. The unit follows the name after "~", and DP^1000 becomes -10.00 with kind 0. ST becomes
  // U|0|0. P^2^500 becomes P|1|5.00 and P^1^0 becomes P|0|0.00. The letters' bytes differ from the
  // input's.
  EXPECT_EQ(Queued(queued[0]),
            "V|P\xC3\xA2ine \xC5\x9Fi ap\xC4\x83~buc|1|4.50|2.000|-10.00|0|1\r\nU|0|0\r\nP|1|5.00\r\nP|0|0.00\r\n");
  EXPECT_EQ(folder.Read("Raspuns" + Sep() + "bon1.out"), "BONOK=1\r\nNRBON=41\r\n");
  EXPECT_THAT(Files("Raspuns"), ElementsAre("bon1.out"));
  const std::vector<std::string> archived = ArchivedNames();
  ASSERT_THAT(archived, SizeIs(1));
  EXPECT_TRUE(std::regex_match(archived[0], std::regex("bon1\\.txt[0-9]{14}-[0-9]{4}\\.txt"))) << archived[0];
  EXPECT_EQ(folder.Read("FiscalNet" + Sep() + "backup" + Sep() + "Z0013" + Sep() + archived[0]), content);
  // The working copy is gone with the input.
  EXPECT_THAT(Files("FiscalNet"), IsEmpty());
  // The staging folder used during conversion must be removed once the file is done.
  EXPECT_FALSE(platform::FileExists(platform::PathOf(ConversionStagingFolder(server))));
  EXPECT_THAT(Log(), HasSubstr(" :> FiscalNet: " + input + " - convertit in " + folder / "Bonuri" + Sep() + queued[0]));
}

TEST_F(FiscalNetFileTest, Utf8InputWithCommaBelowReachesTheQueueWithCedilla) {
  // Price 1000 and quantity 1000 give 10.00 and 1.000. The special letters are expected in the
  // queue as other bytes than the input holds.
  ConvertFiscalNetFile(server, Input("bon.txt",
                                     "S^\xC8\x98ni\xC8\x9B"
                                     "el^1000^1000^buc^1^1\r\n"));

  const std::vector<std::string> queued = Files("Bonuri");
  ASSERT_THAT(queued, SizeIs(1));
  EXPECT_EQ(Queued(queued[0]),
            "V|\xC5\x9Eni\xC5\xA3"
            "el~buc|1|10.00|1.000|0|0|1\r\n");
}

// Cash and reports would not run inside a receipt file: they follow in files of their
// own once the receipt has been printed.
TEST_F(FiscalNetFileTest, CashAndReportsAreQueuedAfterTheReceipt) {
  // The file holds a cash-in, a sale and a Z report. Only the sale goes into the first queued
  // file.
  ConvertFiscalNetFile(server, Input("bon.txt", "I^50.00\r\nS^Apa^100^1000^buc^1^1\r\nZ\r\n"));

  const std::vector<std::string> receipt = Files("Bonuri");
  ASSERT_THAT(receipt, SizeIs(1));
  EXPECT_EQ(Queued(receipt[0]), "V|Apa~buc|1|1.00|1.000|0|0|1\r\n");
  EXPECT_EQ(folder.Read("Raspuns" + Sep() + "bon.out"), "BONOK=1\r\nNRBON=41\r\n");
  EXPECT_THAT(ArchivedNames(), SizeIs(1));
  // While the receipt file is still in the queue the pending commands are held back and this
  // returns false. Once it is deleted, the next call queues them and returns true.
  EXPECT_FALSE(FinishPendingConversion(server));
  platform::ForceDelete(platform::PathOf(folder / "Bonuri" + Sep() + receipt[0]));
  EXPECT_TRUE(FinishPendingConversion(server));

  std::vector<std::string> commands;
  for (const std::string& name : Files("Bonuri")) {
    // Command files take the input's name, a dot and a number.
    EXPECT_TRUE(std::regex_match(name, std::regex(kQueuedShape + "bon\\.txt\\.[0-9]+\\.txt"))) << name;
    commands.push_back(Queued(name));
  }
  // Unordered, because the two names differ only in their number and the listing order is not
  // relied on.
  EXPECT_THAT(commands, testing::UnorderedElementsAre("+|50.00\r\n", "Z\r\n"));
}

TEST_F(FiscalNetFileTest, TwoFilesOfOneNameInOneSecondGetTwoNames) {
  const std::string input = Input("bon.txt", "S^Apa^100^1000^buc^1^1\r\n");
  // The conversion removes the input, so the second write makes a new file of the same name within
  // the same clock second.
  ConvertFiscalNetFile(server, input);
  Input("bon.txt", "S^Vin^900^1000^buc^1^1\r\n");
  ConvertFiscalNetFile(server, input);

  const std::vector<std::string> queued = Files("Bonuri");
  ASSERT_THAT(queued, SizeIs(2));
  // The 4-digit counter after the name must differ, since the stamp and input name are the same.
  EXPECT_NE(queued[0], queued[1]);
  std::vector<std::string> contents;
  for (const std::string& name : queued) {
    EXPECT_TRUE(std::regex_match(name, std::regex(kQueuedShape + "bon\\.txt[0-9]{4}\\.txt"))) << name;
    contents.push_back(Queued(name));
  }
  EXPECT_THAT(contents,
              testing::UnorderedElementsAre("V|Apa~buc|1|1.00|1.000|0|0|1\r\n", "V|Vin~buc|1|9.00|1.000|0|0|1\r\n"));
  EXPECT_THAT(ArchivedNames(), SizeIs(2));
  EXPECT_THAT(Files("FiscalNet"), IsEmpty());
}

// Every name of the second taken: the input waits for a later second, logged once.
TEST_F(FiscalNetFileTest, WaitsWhileEveryNameOfTheSecondIsTaken) {
  // Takes all 10000 four-digit names, 0000 to 9999, for the clock's current second and this input
  // name.
  for (int n = 0; n < 10000; ++n)
    folder.Write("Bonuri" + Sep() + "[FiscalNet][20240122095341]bon.txt" + ZeroPadded(n, 4) + ".txt", "");
  const std::string input = Input("bon.txt", "S^Apa^100^1000^buc^1^1\r\n");

  ConvertFiscalNetFile(server, input);
  // The second try must not add a second log line.
  ConvertFiscalNetFile(server, input);

  EXPECT_THAT(Files("FiscalNet"), ElementsAre("bon.txt"));
  EXPECT_THAT(Files("Raspuns"), IsEmpty());
  const std::string wait = "bon.txt asteapta: niciun nume liber in ";
  ASSERT_THAT(Log(), HasSubstr(wait));
  EXPECT_EQ(Log().find(wait), Log().rfind(wait)) << "logged once";

  // One second later the stamp changes, and exactly one new queued file carries the new stamp.
  clock.Advance(1000);
  ConvertFiscalNetFile(server, input);
  const std::vector<std::string> queued = Files("Bonuri");
  EXPECT_THAT(queued, SizeIs(10001));
  EXPECT_EQ(std::count_if(queued.begin(), queued.end(),
                          [](const std::string& name) { return name.starts_with("[FiscalNet][20240122095342]"); }),
            1);
  EXPECT_THAT(Files("FiscalNet"), IsEmpty());
}

TEST_F(FiscalNetFileTest, ReceiptNumberFileIsNeverTouched) {
  // The receipt-number file is skipped in any letter case: not converted, archived, answered or
  // logged.
  for (const char* name : {"nrbon.txt", "NRBON.TXT", "NrBon.Txt"}) {
    SCOPED_TRACE(name);
    const std::string nrbon = Input(name, "S^Apa^100^1000^buc^1^1\r\n");

    ConvertFiscalNetFile(server, nrbon);

    EXPECT_EQ(folder.Read("FiscalNet" + Sep() + name), "S^Apa^100^1000^buc^1^1\r\n");
    EXPECT_THAT(Files("FiscalNet"), ElementsAre(name));
    EXPECT_THAT(Files("Bonuri"), IsEmpty());
    EXPECT_THAT(Files("Raspuns"), IsEmpty());
    EXPECT_THAT(ArchivedNames(), IsEmpty());
    EXPECT_FALSE(folder.Exists("log.log"));
    // Deleted before the next spelling, since on a case-insensitive file system the three names
    // are one file.
    platform::ForceDelete(platform::PathOf(nrbon));
  }
}

// A working copy left by a killed server is no input of its own (FISCALNETFILE may take
// every name), and the next conversion of its input replaces and removes it.
TEST_F(FiscalNetFileTest, LeftoverWorkingCopyIsNotConvertedAndIsReplaced) {
  // Names ending in ".zorvane", in any case, are working copies and are not converted themselves.
  const std::string leftover = Input("bon.txt.zorvane", "V|jumatate\r\n");
  const std::string upper = Input("alt.txt.ZORVANE", "V|alt\r\n");

  ConvertFiscalNetFile(server, leftover);
  ConvertFiscalNetFile(server, upper);
  EXPECT_THAT(Files("Bonuri"), IsEmpty());
  EXPECT_EQ(folder.Read("FiscalNet" + Sep() + "bon.txt.zorvane"), "V|jumatate\r\n");

  // Converting bon.txt replaces and removes bon.txt.zorvane. alt.txt.ZORVANE stays because alt.txt
  // was never converted.
  ConvertFiscalNetFile(server, Input("bon.txt", "S^Apa^100^1000^buc^1^1\r\n"));
  EXPECT_THAT(Files("Bonuri"), SizeIs(1));
  EXPECT_THAT(Files("FiscalNet"), ElementsAre("alt.txt.ZORVANE"));
}

// Only formats that put lines in order leave reordering copies: here such a name is a
// file of the point-of-sale program's like any other.
TEST_F(FiscalNetFileTest, NameOfAReorderingCopyIsAnInputToo) {
  // Written but not converted; it must survive the conversion of the other file.
  Input("bon.txt", "S^Apa^100^1000^buc^1^1\r\n");

  // The .cuitmp1 file is converted as an input in its own right, giving only the second sale.
  ConvertFiscalNetFile(server, Input("bon.txt.cuitmp1", "S^Vin^900^1000^buc^1^1\r\n"));

  const std::vector<std::string> queued = Files("Bonuri");
  ASSERT_THAT(queued, SizeIs(1));
  EXPECT_EQ(Queued(queued[0]), "V|Vin~buc|1|9.00|1.000|0|0|1\r\n");
  EXPECT_THAT(Files("FiscalNet"), ElementsAre("bon.txt"));
}

// Without its native folder the receipt would be lost after an answer of success: the
// input waits in its folder instead, unanswered, logged once.
TEST_F(FiscalNetFileTest, WithoutTheNativeFolderTheInputWaitsUnanswered) {
  // A queue folder that does not exist, so the receipt has nowhere to go.
  server.settings.SERVERDIR = folder / "Lipsa" + Sep();
  const std::string input = Input("bon.txt", "S^Apa^100^1000^buc^1^1\r\n");

  ConvertFiscalNetFile(server, input);
  ConvertFiscalNetFile(server, input);

  EXPECT_THAT(Files("FiscalNet"), ElementsAre("bon.txt"));
  EXPECT_THAT(Files("Raspuns"), IsEmpty());
  const std::string wait = "bon.txt asteapta: dosarul " + folder / "Lipsa" + Sep() + " (SERVERDIR) nu exista";
  ASSERT_THAT(Log(), HasSubstr(wait));
  EXPECT_EQ(Log().find(wait), Log().rfind(wait)) << "logged once";

  // Once the folder exists, the next call queues the receipt and writes the answer.
  platform::MakeDirectory(platform::PathOf(folder / "Lipsa"));
  ConvertFiscalNetFile(server, input);
  EXPECT_THAT(Files("Lipsa"), SizeIs(1));
  EXPECT_EQ(folder.Read("Raspuns" + Sep() + "bon.out"), "BONOK=1\r\nNRBON=41\r\n");
}

// One answer-setting case.
struct AnswerCase {
  const char* name;
  std::string setting;  // relative to the test folder; empty: not set
  // The answer file names expected in Raspuns.
  std::vector<std::string> answers;
  // Whether the log must mention that the answer cannot be written.
  bool logged;
  friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }
};

class FiscalNetAnswerTest : public FiscalNetFileTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(FiscalNetAnswerTest, AnswerGoesWhereTheSettingSays) {
  const AnswerCase& c = GetParam();
  // An empty setting stays empty instead of becoming the test folder's path.
  server.settings.FISCALNETRASPUNS = c.setting.empty() ? "" : folder / c.setting;

  ConvertFiscalNetFile(server, Input("bon.2.txt", "S^Apa^100^1000^buc^1^1\r\n"));

  // Queueing and archiving happen whatever becomes of the answer.
  EXPECT_THAT(Files("Bonuri"), SizeIs(1));
  EXPECT_THAT(ArchivedNames(), SizeIs(1));
  EXPECT_THAT(Files("Raspuns"), ElementsAreArray(c.answers));
  for (const std::string& answer : c.answers)
    EXPECT_EQ(folder.Read("Raspuns" + Sep() + answer), "BONOK=1\r\nNRBON=41\r\n");
  EXPECT_EQ(Log().find("nu poate fi scris") != std::string::npos, c.logged) << Log();
}

// For "*-*.txt", each star becomes bon.2, the name without its last extension, giving
// bon.2-bon.2.txt. When unset, no answer is written and nothing is logged. When the folder is
// missing, there is no answer but the failure is logged.
INSTANTIATE_TEST_SUITE_P(
    Answers, FiscalNetAnswerTest,
    testing::Values(AnswerCase{"EveryStarIsTheName", "Raspuns" + Sep() + "*-*.txt", {"bon.2-bon.2.txt"}, false},
                    AnswerCase{"NotSet", "", {}, false},
                    AnswerCase{"MissingFolderLogged", "Lipsa" + Sep() + "*.out", {}, true}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zorvane
