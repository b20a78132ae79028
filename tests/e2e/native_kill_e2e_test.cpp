// A server killed hard at any moment of a native receipt file (before the receipt is
// opened, among its lines, during the payments, after the close, during the archive
// move) and started again, on the same file or with its operator loop: the receipt is
// on the printer exactly once, closed, and the file is archived exactly once in done.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "support/native_installation.h"
#include "support/programs.h"
#include "support/test_folder.h"

namespace {

using testing::IsEmpty;
using testing::SizeIs;
using testing_support::JournalDocuments;
using testing_support::NativeInstallation;
using testing_support::TestFolder;

// Every printer call of the killed run takes this much longer, so the kills spread over
// the steps of the file instead of all landing before the receipt is opened.
constexpr int kCallDelayMs = 40;

// Kill times after the start, in milliseconds. On Linux with the delay above the start
// takes about 750 ms, the receipt is opened at about 800, its sales follow up to 1000,
// the payments up to 1250, the close and the archive move up to 1450; under Wine about
// 100 ms earlier, less evenly, and each run costs more: fewer points there.
struct KillCase {
  const char* name;
  bool operatorLoop;  // started again without parameters, else "zorvane.dat Bonuri/bon1.txt 0"
  std::vector<int> linuxTimes;
  std::vector<int> wineTimes;
};

class NativeKillEndToEnd : public testing::TestWithParam<KillCase> {
 protected:
  void StartAgain(const NativeInstallation& server, const TestFolder& folder) {
    if (!GetParam().operatorLoop) {
      // The settlement at the start may already archive the file; the run then finds
      // nothing to print.
      server.PrintFile("bon1.txt");
      return;
    }
    testing_support::BackgroundServer running(folder);
    testing_support::WaitFor(
        [&] { return server.FilesLeft().empty() && !server.Archived("done").empty() && !server.PrintRecordLeft(); },
        20000);
    // A few more passes: nothing may be printed a second time.
    platform::SystemClock().SleepMs(1500);
    running.End();
  }
};

TEST_P(NativeKillEndToEnd, KilledAnywhereTheReceiptIsPrintedAndArchivedExactlyOnce) {
  for (const int killAfter : testing_support::OnWindows() ? GetParam().wineTimes : GetParam().linuxTimes) {
    SCOPED_TRACE("killed after " + std::to_string(killAfter) + " ms");
    TestFolder folder;
    NativeInstallation server(folder);
    server.WriteReceipt("bon1.txt", {"V|Paine alba|1|2.50|2|0|0|0", "V|Apa minerala|2|4,20|1|-10|0|0",
                                     "V|Lapte|1|5|1|0|0|0", "T|Multumim", "P|1|5", "P|0|0"});
    testing_support::PrinterTool(folder.text(), {"fault", "delay", std::to_string(kCallDelayMs)});

    testing_support::RunAndKillAfter(testing_support::ProgramPath("zorvane.dat"),
                                     {"Bonuri" + std::string(1, platform::PathSeparator()) + "bon1.txt", "0"},
                                     folder.text(), killAfter);
    testing_support::PrinterTool(folder.text(), {"fault", "clear"});
    StartAgain(server, folder);

    const std::string journal = server.Journal();
    const std::vector<std::string> receipts = JournalDocuments(journal, "fiscal");
    ASSERT_THAT(receipts, SizeIs(1)) << journal;
    EXPECT_THAT(receipts[0], testing::HasSubstr(R"("payments":[{"type":1,"name":"CARD","amount":5.00},)"
                                                R"({"type":0,"name":"NUMERAR","amount":8.78}],"total":13.78,)"));
    EXPECT_THAT(testing_support::PrinterTool(folder.text(), {"show"}), testing::HasSubstr("open receipt:      none"));
    EXPECT_THAT(server.Archived("done"), SizeIs(1));
    EXPECT_THAT(server.Archived("error"), IsEmpty());
    EXPECT_THAT(server.FilesLeft(), IsEmpty());
    EXPECT_FALSE(server.PrintRecordLeft());
  }
}

INSTANTIATE_TEST_SUITE_P(
    StartedAgain, NativeKillEndToEnd,
    testing::Values(KillCase{"OnTheSameFile",
                             false,
                             {150, 780, 850, 920, 990, 1060, 1130, 1200, 1270, 1310, 1350, 1420, 1500},
                             {500, 800, 950, 1100, 1250, 1400}},
                    // Fewer points: each start of the loop waits for its passes.
                    KillCase{"WithTheOperatorLoop", true, {850, 1060, 1200, 1310, 1420}, {950, 1100, 1250}}),
    [](const testing::TestParamInfo<KillCase>& info) { return info.param.name; });

}  // namespace
