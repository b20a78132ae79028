// The server's report actions on the virtual printer: "X" prints the daily X report,
// "Z" the daily Z report, "C n" a copy of receipt n of the electronic journal, checked
// in the printer's journal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/process.h"
#include "support/programs.h"
#include "support/test_folder.h"

namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::TestFolder;

class ReportsEndToEnd : public testing::Test {
 protected:
  int Server(const std::vector<std::string>& parameters) {
    return testing_support::RunAndWait(testing_support::ProgramPath("zorvane.dat"), parameters, folder.text());
  }

  // Two receipts, numbers 1 and 2, on the printer.
  void PrintTwoReceipts() {
    const std::string tool = testing_support::ProgramPath(testing_support::Executable("print_receipt"));
    ASSERT_EQ(testing_support::RunAndWait(tool, {}, folder.text()), 0);
    ASSERT_EQ(testing_support::RunAndWait(tool, {}, folder.text()), 0);
  }

  std::string Journal() { return testing_support::PrinterTool(folder.text(), {"journal"}); }

  // The text of the copy the printer made, empty when it made none.
  std::string Copy() {
    const std::string journal = Journal();
    const std::size_t copy = journal.find("=== copy");
    return copy == std::string::npos ? "" : journal.substr(copy);
  }

  TestFolder folder;
};

TEST_F(ReportsEndToEnd, DailyXReport) {
  ASSERT_EQ(Server({"x"}), 0);

  EXPECT_THAT(Journal(), HasSubstr("=== x-report nr. 1, Z 1,"));
}

TEST_F(ReportsEndToEnd, DailyZReportClosesTheDay) {
  PrintTwoReceipts();

  ASSERT_EQ(Server({"Z"}), 0);

  EXPECT_THAT(Journal(), HasSubstr("=== z-report nr. 3, Z 1,"));
  const std::string state = testing_support::PrinterTool(folder.text(), {"show"});
  EXPECT_THAT(state, HasSubstr("Z reports:         1"));
  EXPECT_THAT(state, HasSubstr("receipt number:    0"));
}

// The lines of the journal document with that header, each ended by CR LF.
std::string DocumentText(const std::string& journal, const std::string& header) {
  const std::size_t at = journal.find(header);
  if (at == std::string::npos) return "";
  const std::size_t begin = journal.find('\n', at) + 1;
  const std::size_t end = journal.find("\n\n", begin - 1);
  std::string text;
  for (std::size_t line = begin; line < end;) {
    const std::size_t lineEnd = journal.find('\n', line);
    text += journal.substr(line, lineEnd - line) + "\r\n";
    line = lineEnd + 1;
  }
  return text;
}

TEST_F(ReportsEndToEnd, DailyZReportTextIsSavedFromTheJournalOverTheSerialLink) {
  if (testing_support::OnWindows()) GTEST_SKIP() << "the pseudo-terminal pair is made by socat on the Linux side";
  PrintTwoReceipts();
  folder.Write("Zorvane.ini", "COM=7\r\nPORT=115200\r\nJURNAL=1\r\n");
  // The server's end of the line is COM7 in its working folder, the printer's COM8.
  // socat ends 15 s after the last byte it carried: the first byte comes only after
  // the report's 5 s of pauses.
  platform::StartOptions quiet;
  quiet.hidden = true;
  ASSERT_TRUE(platform::StartProgram(
      "socat", "-T 15 pty,raw,echo=0,link=" + (folder / "COM7") + " pty,raw,echo=0,link=" + (folder / "COM8"), quiet));
  ASSERT_TRUE(testing_support::WaitFor([&] { return folder.Exists("COM7") && folder.Exists("COM8"); }, 5000));
  platform::StartOptions inFolder = quiet;
  inFolder.workingFolder = folder.text();
  ASSERT_TRUE(
      platform::StartProgram(testing_support::ProgramPath("vprinter_serial"), "--answers 1 --idle 20 COM8", inFolder));

  ASSERT_EQ(Server({"z"}), 0);

  // The printer made its first Z report: the saved text is named after the next period.
  const std::string report = DocumentText(Journal(), "=== z-report nr. 3, Z 1,");
  ASSERT_NE(report, "");
  EXPECT_EQ(folder.Read("RapoarteTXT/Z0002.txt"), report + "\r\n");
  EXPECT_TRUE(testing_support::WaitFor([&] { return !folder.Exists("COM7") && !folder.Exists("COM8"); }, 20000));
}

TEST_F(ReportsEndToEnd, CopyOfReceiptN) {
  PrintTwoReceipts();

  ASSERT_EQ(Server({"C", "1"}), 0);

  const std::string copy = Copy();
  EXPECT_THAT(copy, HasSubstr("*** COPIE ***"));
  EXPECT_THAT(copy, HasSubstr("BON FISCAL NR. 1\n"));
  EXPECT_THAT(copy, Not(HasSubstr("BON FISCAL NR. 2")));
}

TEST_F(ReportsEndToEnd, CopyWithoutNumberIsTheLastReceipt) {
  PrintTwoReceipts();

  ASSERT_EQ(Server({"c"}), 0);

  const std::string copy = Copy();
  EXPECT_THAT(copy, HasSubstr("BON FISCAL NR. 2\n"));
  EXPECT_THAT(copy, Not(HasSubstr("BON FISCAL NR. 1")));
}

TEST_F(ReportsEndToEnd, CopyPastTheCurrentReceiptPrintsNothing) {
  PrintTwoReceipts();

  ASSERT_EQ(Server({"C", "3"}), 0);

  EXPECT_EQ(Copy(), "");
  EXPECT_THAT(Journal(), HasSubstr("=== fiscal nr. 2, receipt 2,"));
}

}  // namespace
