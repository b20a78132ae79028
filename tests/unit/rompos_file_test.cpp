// ROMPOS files converted on a scripted printer (12 Z reports made): the native receipt
// queued in SERVERDIR, the archived input, no answer, and the wait for an earlier
// receipt of the same name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converters/conversion_handover.h"
#include "converters/rompos.h"
#include "platform/files.h"
#include "support/device_fixture.h"

namespace zorvane {
namespace {

using platform::Variant;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Paths are built from folder / name, then further segments are joined with this one-character
// separator.
std::string Sep() { return std::string(1, platform::PathSeparator()); }

class RomposFileTest : public testing_support::DeviceFixture {
 protected:
  RomposFileTest() {
    // Both the input folder and the queue folder must exist before any conversion runs.
    for (const char* name : {"Bonuri", "Rompos"}) platform::MakeDirectory(platform::PathOf(folder / name));
    server.settings.SERVERDIR = folder / "Bonuri" + Sep();
    server.settings.ROMPOS = folder / "Rompos" + Sep();
    server.device.fiscalized = 1;
    // The daily report counter of 12 is why the input is archived under the period Z0013.
    printer->AnswerObject("GetDailyReport", {{"counter", Variant::Int(12)}});
  }

  // Returns the full path, which is what ConvertRomposFile takes.
  std::string Input(const std::string& name, const std::string& bytes) {
    folder.Write("Rompos" + Sep() + name, bytes);
    return folder / "Rompos" + Sep() + name;
  }

  std::vector<std::string> Files(const std::string& name) const { return testing_support::FilesIn(folder / name); }

  // The content of the one input archived for the period Z0013.
  std::string Archived(const std::string& name) const {
    return testing_support::OneArchivedCopy(folder / "Rompos" + Sep() + "Backup" + Sep() + "Z0013", name);
  }

  std::string Log() const { return folder.Read("log.log"); }
  std::string Queued(const std::string& name) const { return folder.Read("Bonuri" + Sep() + name); }
};

// 5 letters plus 37 blanks gives the 42-character name field of a native line.
const std::string kPaine = "Paine" + std::string(37, ' ');

TEST_F(RomposFileTest, FileIsQueuedAsOneReceiptAndArchivedWithoutAnswer) {
  // 45000 ten-thousandths print as 4.50, and the 10 % discount on 2 x 4.50 gives -0.90. The void
  // line has no discount field, so it adds no U line. The payment codes C and A become groups 0
  // and 1, with 10.00 and 5.00.
  const std::string content =
      "\aP\xC3\xA2ine \xC8\x99i ap\xC4\x83\t2\t45000\tA\t10\r\n\aPaine\t-1\t45000\tA\r\nx\tC\t100000\tA\t50000\r\n";

  ConvertRomposFile(server, Input("bon.txt", content));

  // S and T with comma below reach the printer with cedilla.
  EXPECT_EQ(Queued("[ROMPOS]bon.txt"), "V|P\xC3\xA2ine \xC5\x9Fi ap\xC4\x83" + std::string(30, ' ') +
                                           "|1|4.50|2.000|0|0\r\nU|0|-0.90|1\r\nS|" + kPaine +
                                           "|1|4.50|1.000\r\nP|0|10.00\r\nP|1|5.00\r\nP|0|0\r\n");
  EXPECT_THAT(Files("Bonuri"), ElementsAre("[ROMPOS]bon.txt"));
  EXPECT_EQ(Archived("bon.txt"), content);
  // The input has left Rompos; its copy sits in the Backup subfolder checked above.
  EXPECT_THAT(Files("Rompos"), IsEmpty());
  // The conversion stays staged until finished. Finishing reports success and removes the staging
  // folder.
  EXPECT_TRUE(FinishPendingConversion(server));
  EXPECT_FALSE(platform::FileExists(platform::PathOf(ConversionStagingFolder(server))));
  EXPECT_THAT(Log(), HasSubstr(" :> ROMPOS: " + folder / "Rompos" + Sep() + "bon.txt - convertit in " +
                               folder / "Bonuri" + Sep() + "[ROMPOS]bon.txt\r\n"));
  // Nothing is written for the point-of-sale program.
  EXPECT_THAT(testing_support::NamesIn(folder.text()), testing::UnorderedElementsAre("Bonuri", "Rompos", "log.log"));
}

// A line with no payments and an empty item record leave nothing to print. The input is still
// archived, and each outcome is logged.
TEST_F(RomposFileTest, FileWithoutItemsOrPaymentsIsArchivedWithoutAReceipt) {
  ConvertRomposFile(server, Input("gol.txt", "Total\r\n\a\t0\t0\t0\r\n"));

  EXPECT_THAT(Files("Bonuri"), IsEmpty());
  EXPECT_EQ(Archived("gol.txt"), "Total\r\n\a\t0\t0\t0\r\n");
  EXPECT_THAT(Log(), HasSubstr("gol.txt - linie ignorata (linie fara plati: Total)\r\n"));
  EXPECT_THAT(Log(), HasSubstr("gol.txt - convertit, fara bon\r\n"));
}

TEST_F(RomposFileTest, WaitsWithoutHoldingWhileTheEarlierReceiptOfItsNameIsQueued) {
  // Stands for an earlier receipt of the same name not yet taken by the printer.
  folder.Write("Bonuri" + Sep() + "[ROMPOS]bon.txt", "V|x|1|1|1|0|0\r\nP|0|0\r\n");
  const std::string input = Input("bon.txt", "\aPaine\t1\t10000\t1\r\n");

  ConvertRomposFile(server, input);
  // The second attempt must not log the wait again.
  ConvertRomposFile(server, input);

  EXPECT_EQ(Queued("[ROMPOS]bon.txt"), "V|x|1|1|1|0|0\r\nP|0|0\r\n");
  EXPECT_THAT(Files("Rompos"), ElementsAre("bon.txt"));
  const std::string wait = "[ROMPOS]bon.txt, nu a fost inca tiparit\r\n";
  ASSERT_THAT(Log(), HasSubstr(wait));
  // The first and last positions match only when the text occurs once.
  EXPECT_EQ(Log().find(wait), Log().rfind(wait)) << "logged once";

  // Removing the queued file lets the next attempt go ahead.
  platform::ForceDelete(platform::PathOf(folder / "Bonuri" + Sep() + "[ROMPOS]bon.txt"));
  ConvertRomposFile(server, input);
  // 10000 gives 1.00, and VAT code 1 gives group 1.
  EXPECT_EQ(Queued("[ROMPOS]bon.txt"), "V|" + kPaine + "|1|1.00|1.000|0|0\r\nP|0|0\r\n");
  EXPECT_EQ(Archived("bon.txt"), "\aPaine\t1\t10000\t1\r\n");
  EXPECT_THAT(Files("Rompos"), IsEmpty());
}

}  // namespace
}  // namespace zorvane
