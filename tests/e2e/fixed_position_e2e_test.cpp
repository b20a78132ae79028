// Karat and FprWin files dropped into the Tremol and FprWin folders of a running server
// ("zorvane.dat" without parameters) on the virtual printer (through COM on Windows):
// converted into native files, printed once by the native processor on its next pass
// with their sales, voids, adjustments and payments, archived into their folder's
// Backup for the Z period; a cash line follows the receipt, and the FprWin answer holds
// the number of the receipt to come.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/converter_end_to_end.h"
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
using testing_support::TestFolder;

class FixedPositionEndToEnd : public testing_support::ConverterEndToEnd {
 protected:
  FixedPositionEndToEnd()
      : ConverterEndToEnd({"ServerDir=Bonuri", "ServerRaspuns=raspuns.txt", "MsgTimeout=-1", "Tremol=Tremol",
                           "FprWin=FprWin", "FprWinRaspuns=nrbon.txt"},
                          {"Tremol", "FprWin"}) {}
};

TEST_F(FixedPositionEndToEnd, KaratFileInTheTremolFolderIsPrintedOnceWithItsCashInAfterIt) {
  const std::string content =
      CrLfLines({"KARAT", "*Paine alba 00000250200000200011 ", "*Apa minerala 00000420200000100022 ",
                 "*Paine alba 00000250200-00100011 ", "-0000005021", "PMultumim", "T         1  00000300",
                 "R +00001000", "R 0          00000000"});
  RunUntilPrinted("Tremol", "bon1.txt", content, [&] { return Printed("Tremol", 2); });

  const std::string journal = server.Journal();
  const std::vector<std::string> receipts = JournalDocuments(journal, "fiscal");
  ASSERT_THAT(receipts, SizeIs(1)) << journal;
  EXPECT_THAT(receipts[0], HasSubstr(R"({"kind":"sale","name":"Paine alba","unit":"BUC","vat":"A","department":1,)"
                                     R"("price":2.50,"quantity":2.000,)"));
  EXPECT_THAT(receipts[0], HasSubstr(R"({"kind":"sale","name":"Apa minerala","unit":"BUC","vat":"B",)"
                                     R"("department":2,"price":4.20,"quantity":1.000,)"));
  EXPECT_THAT(receipts[0], HasSubstr(R"({"kind":"void","name":"Paine alba")"));
  EXPECT_THAT(receipts[0], HasSubstr(R"({"kind":"adjustment","name":"SUBTOTAL")"));
  EXPECT_THAT(receipts[0], HasSubstr(R"("Multumim")"));
  EXPECT_THAT(receipts[0], HasSubstr(R"("payments":[{"type":1,"name":"CARD","amount":3.00},)"
                                     R"({"type":0,"name":"NUMERAR","amount":3.20}],"total":6.20,)"))
      << receipts[0];
  // The cash in comes after the receipt, on its own.
  const std::vector<std::string> cashIn = JournalDocuments(journal, "cash-in");
  ASSERT_THAT(cashIn, SizeIs(1)) << journal;
  EXPECT_THAT(cashIn[0], HasSubstr("10.00"));
  EXPECT_LT(journal.find(R"("kind":"fiscal")"), journal.find(R"("kind":"cash-in")"));

  ASSERT_THAT(Archived("Tremol"), SizeIs(1));
  EXPECT_EQ(ArchivedCopy("Tremol"), content);
  EXPECT_THAT(NamesIn(folder / "Tremol"), testing::ElementsAre("Backup"));
  EXPECT_THAT(folder.Read("log.log"), HasSubstr("bon1.txt - convertit in "));
}

TEST_F(FixedPositionEndToEnd, FprWinFileIsPrintedOnceArchivedAndAnsweredWithItsNumber) {
  const std::string content =
      CrLfLines({"ZEKA", "*Vin ro\xC8\x99u 00000025000000100031X", "+0000001023", "R 0          00000000"});
  RunUntilPrinted("FprWin", "nota.txt", content);

  const std::string journal = server.Journal();
  const std::vector<std::string> receipts = JournalDocuments(journal, "fiscal");
  ASSERT_THAT(receipts, SizeIs(1)) << journal;
  EXPECT_THAT(receipts[0], HasSubstr(R"("kind":"fiscal","number":1,)"));
  EXPECT_THAT(receipts[0], HasSubstr("{\"kind\":\"sale\",\"name\":\"Vin ro\xC5\x9Fu\",\"unit\":\"BUC\",\"vat\":\"C\","
                                     "\"department\":1,\"price\":25.00,\"quantity\":1.000,"))
      << receipts[0];
  EXPECT_THAT(receipts[0], HasSubstr(R"("payments":[{"type":0,"name":"NUMERAR","amount":25.10}],"total":25.10,)"))
      << receipts[0];
  ASSERT_THAT(Archived("FprWin"), SizeIs(1));
  EXPECT_EQ(ArchivedCopy("FprWin"), content);
  EXPECT_THAT(NamesIn(folder / "FprWin"), testing::ElementsAre("Backup"));
  EXPECT_EQ(folder.Read("nrbon.txt"), CrLfLines({"[check]", "number=00001"}));
  EXPECT_FALSE(folder.Exists("nrbon.txt.fprwinraspuns"));
}

}  // namespace
