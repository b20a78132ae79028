// A file of each foreign format in its folder, the server killed hard at a given time
// after its start (before the conversion, inside it, while its receipt or a report
// prints) and started again with its operator loop: the receipt is on the printer once
// (a report once, after it), the input archived once and answered in its format's way,
// nothing left behind in the native folder or the staging folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/fresh_installation.h"
#include "support/native_installation.h"
#include "support/programs.h"
#include "support/test_folder.h"

namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing_support::CrLfLines;
using testing_support::JournalDocuments;
using testing_support::NamesIn;
using testing_support::NativeInstallation;
using testing_support::TestFolder;

std::string Sep() { return std::string(1, platform::PathSeparator()); }

// Every printer call of the killed run takes this much longer, so the kills spread over
// the conversion and the printing instead of all landing before the first scan.
constexpr int kCallDelayMs = 40;

struct KillCase {
  const char* name;
  std::vector<std::string> settings;  // Zorvane.ini lines besides the native folder's
  std::vector<std::string> folders;   // made before the start; the first is the input folder
  std::string file;
  std::string content;
  std::string payments;    // in the one receipt's journal document
  std::string report;      // a report the file asks for after its receipt ("x-report"), or empty
  std::string answer;      // the answer file, or empty
  std::string answerText;  // its exact content
};

std::string Backup(const KillCase& c) { return c.folders[0] + Sep() + "Backup" + Sep() + NativeInstallation::kZFolder; }

const KillCase kCases[] = {
    {"Datecs",
     {"Datecs=Datecs", "DatecsRaspuns=RaspunsDatecs\\*.out"},
     {"Datecs", "RaspunsDatecs"},
     "bon.inp",
     CrLfLines({"S;Paine alba;250;2;1;;1", "T;1;200", "Z;0"}),
     R"("payments":[{"type":1,"name":"CARD","amount":2.00},{"type":0,"name":"NUMERAR","amount":3.00}],"total":5.00,)",
     "x-report",
     "RaspunsDatecs" + Sep() + "bon.out",
     "S;1;Ok;Paine alba;250;2;1;;\r\nT;2;Ok;1;\r\nZ;3;Ok;\r\n"},
    {"FiscalNet",
     {"FiscalNet=FiscalNet", "FiscalNetRaspuns=RaspunsFN\\*.out"},
     {"FiscalNet", "RaspunsFN"},
     "bon.txt",
     CrLfLines({"S^Paine alba^250^2000^buc^1^1", "P^2^200", "X"}),
     R"("payments":[{"type":1,"name":"CARD","amount":2.00},{"type":0,"name":"NUMERAR","amount":3.00}],"total":5.00,)",
     "x-report",
     "RaspunsFN" + Sep() + "bon.out",
     "BONOK=1\r\nNRBON=0\r\n"},
    {"Karat",
     {"Tremol=Tremol"},
     {"Tremol"},
     "bon.txt",
     CrLfLines({"KARAT", "*Paine alba 00000250200000200011 ", "T         1  00000200", "R +00001000"}),
     R"("payments":[{"type":1,"name":"CARD","amount":2.00},{"type":0,"name":"NUMERAR","amount":3.00}],"total":5.00,)",
     "cash-in",
     "",
     ""},
    {"FprWin",
     {"FprWin=FprWin", "FprWinRaspuns=nrbon.txt"},
     {"FprWin"},
     "nota.txt",
     CrLfLines({"ZEKA", "*Paine alba 00000250200000200011 ", "T         1  00000200"}),
     R"("payments":[{"type":1,"name":"CARD","amount":2.00},{"type":0,"name":"NUMERAR","amount":3.00}],"total":5.00,)",
     "",
     "nrbon.txt",
     "[check]\r\nnumber=00001\r\n"},
    {"Rompos",
     {"Rompos=Rompos"},
     {"Rompos"},
     "bon.txt",
     CrLfLines({"\x07Paine alba\t2\t25000\tA", "x\tA\t20000"}),
     R"("payments":[{"type":1,"name":"CARD","amount":2.00},{"type":0,"name":"NUMERAR","amount":3.00}],"total":5.00,)",
     "",
     "",
     ""},
};

class ConverterKill : public testing::TestWithParam<KillCase> {};

INSTANTIATE_TEST_SUITE_P(Formats, ConverterKill, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

TEST_P(ConverterKill, KilledAnywhereTheConvertedReceiptIsPrintedOnceAndTheInputArchivedOnce) {
  const KillCase& c = GetParam();
  // On Linux a conversion starts at about 340 ms after the start, is recorded some 50 ms
  // later and finished (answers, archive) within 250 ms more; the receipt prints from
  // about 1500 ms. Under Wine the conversion comes at about 350 to 650 ms and the
  // printing from about 1700 ms, less evenly.
  const std::vector<int> times =
      testing_support::OnWindows()
          ? std::vector<int>{300, 360, 400, 420, 440, 460, 480, 520, 600, 1000, 1800, 2200, 2600, 3000}
          : std::vector<int>{100, 340, 380, 400, 420, 440,  460,  480,  500, 520,
                             540, 560, 580, 600, 650, 1300, 1700, 2000, 2300};
  for (const int killAfter : times) {
    SCOPED_TRACE("killed after " + std::to_string(killAfter) + " ms");
    std::vector<std::string> settings{"ServerDir=Bonuri", "ServerRaspuns=raspuns.txt", "MsgTimeout=-1"};
    settings.insert(settings.end(), c.settings.begin(), c.settings.end());
    TestFolder round;
    round.Write("Zorvane.ini", CrLfLines(settings));
    NativeInstallation installation(round);
    round.Write("Zorvane.ini", CrLfLines(settings));
    for (const std::string& folder : c.folders) platform::MakeDirectory(platform::PathOf(round / folder));
    round.Write(c.folders[0] + Sep() + c.file, c.content);
    testing_support::PrinterTool(round.text(), {"fault", "delay", std::to_string(kCallDelayMs)});

    testing_support::RunAndKillAfter(testing_support::ProgramPath("zorvane.dat"), {}, round.text(), killAfter);
    testing_support::PrinterTool(round.text(), {"fault", "clear"});
    auto settled = [&] {
      return NamesIn(round / Backup(c)).size() == 1 && installation.FilesLeft().empty() &&
             !round.Exists("Bonuri" + Sep() + ".conversie") && !installation.PrintRecordLeft() &&
             (c.report.empty() ||
              testing_support::PrinterTool(round.text(), {"journal"}).find("=== " + c.report) != std::string::npos);
    };
    {
      testing_support::BackgroundServer running(round);
      testing_support::WaitFor(settled, 30000);
      // A few more passes: nothing may be printed or queued a second time.
      platform::SystemClock().SleepMs(1000);
      running.End();
    }

    const std::string journal = installation.Journal();
    const std::vector<std::string> receipts = JournalDocuments(journal, "fiscal");
    ASSERT_THAT(receipts, SizeIs(1)) << journal << round.Read("log.log");
    EXPECT_THAT(receipts[0], HasSubstr(c.payments)) << receipts[0];
    const std::string text = testing_support::PrinterTool(round.text(), {"journal"});
    if (!c.report.empty()) {
      EXPECT_EQ(text.find("=== " + c.report), text.rfind("=== " + c.report)) << text;
      EXPECT_LT(text.find("BON FISCAL NR. 1"), text.find("=== " + c.report)) << text;
    }
    EXPECT_THAT(testing_support::PrinterTool(round.text(), {"show"}), HasSubstr("open receipt:      none"));
    ASSERT_THAT(NamesIn(round / Backup(c)), SizeIs(1)) << round.Read("log.log");
    EXPECT_EQ(round.Read(Backup(c) + Sep() + NamesIn(round / Backup(c))[0]), c.content);
    EXPECT_THAT(NamesIn(round / c.folders[0]), testing::ElementsAre("Backup"));
    if (!c.answer.empty()) {
      EXPECT_EQ(round.Read(c.answer), c.answerText);
    }
    EXPECT_THAT(installation.FilesLeft(), IsEmpty());
    EXPECT_FALSE(round.Exists("Bonuri" + Sep() + ".conversie"));
  }
}

}  // namespace
