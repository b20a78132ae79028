// A ROMPOS file dropped into its folder of a running server ("zorvane.dat" without
// parameters) on the virtual printer (through COM on Windows): converted into a native
// file, printed once by the native processor on its next pass with its items, discounts
// and payments, and archived into ROMPOS's Backup for the Z period.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
using testing::Not;
using testing::SizeIs;
using testing_support::CrLfLines;
using testing_support::JournalDocuments;
using testing_support::NamesIn;
using testing_support::TestFolder;

class RomposEndToEnd : public testing_support::ConverterEndToEnd {
 protected:
  RomposEndToEnd()
      : ConverterEndToEnd({"ServerDir=Bonuri", "ServerRaspuns=raspuns.txt", "MsgTimeout=-1", "Rompos=Rompos"},
                          {"Rompos"}) {}
};

TEST_F(RomposEndToEnd, FileIsPrintedOnceWithItsDiscountAndPaymentsAndArchived) {
  const std::string content = CrLfLines({"\aPaine alba\t2\t45000\tA\t10", "\aCafea \xC8\x99i lapte\t1\t42000\tb",
                                         "\aPaine alba\t-1\t45000\tA\t10", "\a\t0\t0\t0", "Total\tA\t30000\tc\t100"});
  RunUntilPrinted("Rompos", "bon1.txt", content);

  const std::string journal = server.Journal();
  const std::vector<std::string> receipts = JournalDocuments(journal, "fiscal");
  ASSERT_THAT(receipts, SizeIs(1)) << journal;
  // The BEL mark of the item lines is not printed.
  EXPECT_THAT(receipts[0], Not(HasSubstr("\\u0007")));
  EXPECT_THAT(receipts[0], HasSubstr(R"({"kind":"sale","name":"Paine alba","unit":"BUC","vat":"A","department":0,)"
                                     R"("price":4.50,"quantity":2.000,"adjustment":0.00,"value":9.00})"));
  EXPECT_THAT(receipts[0], HasSubstr(R"({"kind":"adjustment","name":"SUBTOTAL","unit":"","vat":"A","department":0,)"
                                     R"("price":0.00,"quantity":0.000,"adjustment":-0.90,"value":-0.90})"));
  EXPECT_THAT(receipts[0],
              HasSubstr("{\"kind\":\"sale\",\"name\":\"Cafea \xC5\x9Fi lapte\",\"unit\":\"BUC\",\"vat\":\"B\""));
  // The void takes back its item and the item's discount (the printer spreads it over the groups).
  EXPECT_THAT(receipts[0], HasSubstr(R"({"kind":"void","name":"Paine alba","unit":"BUC","vat":"A","department":0,)"
                                     R"("price":4.50,"quantity":1.000,"adjustment":0.00,"value":-4.50})"));
  EXPECT_THAT(receipts[0], HasSubstr(R"("SUBTOTAL                                    7.80",)"
                                     R"("MAJORARE                                    0.45")"));
  EXPECT_THAT(receipts[0], HasSubstr(R"("payments":[{"type":1,"name":"CARD","amount":3.00},)"
                                     R"({"type":0,"name":"NUMERAR","amount":5.25}],"total":8.25,)"))
      << receipts[0];

  EXPECT_THAT(server.Archived("done")[0], HasSubstr("[ROMPOS]bon1.txt"));
  ASSERT_THAT(Archived("Rompos"), SizeIs(1));
  EXPECT_EQ(ArchivedCopy("Rompos"), content);
  EXPECT_THAT(NamesIn(folder / "Rompos"), testing::ElementsAre("Backup"));
  const std::string log = folder.Read("log.log");
  EXPECT_THAT(log, HasSubstr("bon1.txt - linie ignorata (cod de plata necunoscut c: Total\tA\t30000\tc\t100)"));
  EXPECT_THAT(log, HasSubstr("bon1.txt - convertit in "));
}

}  // namespace
