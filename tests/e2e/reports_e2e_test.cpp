// The server's report actions on the virtual printer: "X" prints the daily X report,
// "Z" the daily Z report, "C n" a copy of receipt n of the electronic journal, checked
// in the printer's journal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/port_pair.h"
#include "support/programs.h"
#include "support/tavro_database.h"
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

TEST_F(ReportsEndToEnd, DailyZReportClosesThePrintersAndThePointOfSaleDay) {
  PrintTwoReceipts();
  {
    auto tavro = testing_support::TavroDatabase::Create(folder / "baza.date");
    tavro.Execute("insert into eod (id) values (7);");
    tavro.AddReceipt(7, "200000.37");
  }
  folder.Write("Zorvane.ini", "SumeServici=100\r\nTavro=baza.date\r\n");

  ASSERT_EQ(Server({"Z"}), 0);

  const std::string journal = Journal();
  // Each receipt paid 2.70 in cash: the drawer is emptied before the report.
  EXPECT_THAT(journal, HasSubstr("=== cash-out nr. 3,"));
  EXPECT_THAT(testing_support::JournalDocumentText(journal, "=== cash-out nr. 3,"), HasSubstr("5.40"));
  EXPECT_THAT(journal, HasSubstr("=== z-report nr. 4, Z 1,"));
  const std::string state = testing_support::PrinterTool(folder.text(), {"show"});
  EXPECT_THAT(state, HasSubstr("Z reports:         1"));
  EXPECT_THAT(state, HasSubstr("receipt number:    0"));
  const auto days = testing_support::TavroDatabase(folder / "baza.date").Days();
  ASSERT_EQ(days.size(), 2u);
  EXPECT_THAT(days[0], testing::StartsWith("7|200000.37|"));
  EXPECT_EQ(days[1], "8|-|-");
  EXPECT_THAT(folder.Read("lastz"), testing::EndsWith("\r\n8\r\n"));
}

TEST_F(ReportsEndToEnd, DailyZReportTextIsSavedFromTheJournalOverTheSerialLink) {
  testing_support::PortPair ports(folder, 9, 15);
  if (!ports.Available()) GTEST_SKIP() << "needs socat (Linux, or Wine with WINEPREFIX set)";
  PrintTwoReceipts();
  folder.Write("Zorvane.ini", "COM=9\r\nPORT=115200\r\nJURNAL=1\r\n");
  // socat ends 15 s after the last byte it carried: the first byte comes only after
  // the report's 5 s of pauses.
  ASSERT_TRUE(ports.Start());

  ASSERT_EQ(Server({"z"}), 0);

  // The printer made its first Z report: the saved text is named after the next period.
  const std::string report = testing_support::JournalDocumentText(Journal(), "=== z-report nr. 3, Z 1,");
  ASSERT_NE(report, "");
  EXPECT_EQ(folder.Read("RapoarteTXT/Z0002.txt"), report + "\r\n");
  EXPECT_TRUE(ports.Gone(20000)) << "socat did not end";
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
