// The receipt operations driving the real virtual printer in another process (through
// COM on Windows): a whole receipt reaches the electronic journal, and a process that
// dies in the middle of a receipt leaves it open on the printer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/programs.h"
#include "support/test_folder.h"

namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::TestFolder;

// Runs the print_receipt program with the given parameters, using the test folder as its working
// folder, and returns its exit code.
int PrintReceipt(const TestFolder& folder, const std::vector<std::string>& parameters) {
  return testing_support::RunAndWait(testing_support::ProgramPath(testing_support::Executable("print_receipt")),
                                     parameters, folder.text());
}

TEST(ReceiptOperationsEndToEnd, WholeReceiptIsInTheJournalWithItsItemsPaymentsAndTotal) {
  TestFolder folder;
  // Exit code 0 means the program got through the whole receipt, so the journal checks below have
  // a closed receipt to find.
  ASSERT_EQ(PrintReceipt(folder, {}), 0);

  const std::string journal = testing_support::PrinterTool(folder.text(), {"journal", "--json"});
  // On a fresh printer the first fiscal document is number 1 and also receipt number 1.
  EXPECT_THAT(journal, HasSubstr(R"("kind":"fiscal","number":1,"receiptNumber":1)"));
  // Each value is price times quantity plus the adjustment: 2.50 × 2 + 0.00 = 5.00 here, and 3.00
  // × 1 − 0.30 = 2.70 below.
  EXPECT_THAT(journal, HasSubstr(R"({"kind":"sale","name":"Paine alba","unit":"KG","vat":"A","department":0,)"
                                 R"("price":2.50,"quantity":2.000,"adjustment":0.00,"value":5.00})"));
  EXPECT_THAT(journal, HasSubstr(R"({"kind":"sale","name":"Apa plata","unit":"BUC","vat":"B","department":0,)"
                                 R"("price":3.00,"quantity":1.000,"adjustment":-0.30,"value":2.70})"));
  // The two payments, 5.00 + 2.70, cover the 7.70 total exactly, so the change is 0.00.
  EXPECT_THAT(journal, HasSubstr(R"("payments":[{"type":1,"name":"CARD","amount":5.00},)"
                                 R"({"type":0,"name":"NUMERAR","amount":2.70}],"total":7.70,"change":0.00})"));
  // Once the receipt is closed, the printer's state no longer reports an open fiscal receipt.
  EXPECT_THAT(testing_support::PrinterTool(folder.text(), {"show"}), Not(HasSubstr("open receipt:      fiscal")));
}

TEST(ReceiptOperationsEndToEnd, ProcessDyingMidReceiptLeavesItOpenOnThePrinter) {
  TestFolder folder;
  // With --die-after-sale the program ends with code 9 instead of 0.
  EXPECT_EQ(PrintReceipt(folder, {"--die-after-sale"}), 9);

  const std::string state = testing_support::PrinterTool(folder.text(), {"show"});
  EXPECT_THAT(state, HasSubstr("open receipt:      fiscal"));
  // The open receipt still holds the one sale of 5.00 made before the process ended.
  EXPECT_THAT(state, HasSubstr("1 sales, total 5.00"));
  // A receipt left open is not in the journal as a fiscal document.
  EXPECT_THAT(testing_support::PrinterTool(folder.text(), {"journal", "--json"}), Not(HasSubstr(R"("kind":"fiscal")")));
}

}  // namespace
