// A FiscalNet file dropped into the FiscalNet folder of a running server ("zorvane.dat"
// without parameters) on the virtual printer (through COM on Windows): converted into a
// native file, printed once by the native processor on its next pass with its discounts
// and payments, answered BONOK=1 with the receipt number, and archived into the
// folder's Backup for the Z period.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <regex>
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
using testing::SizeIs;
using testing_support::CrLfLines;
using testing_support::JournalDocuments;
using testing_support::NamesIn;
using testing_support::TestFolder;

std::string Sep() { return std::string(1, platform::PathSeparator()); }

class FiscalNetEndToEnd : public testing_support::ConverterEndToEnd {
 protected:
  FiscalNetEndToEnd()
      : ConverterEndToEnd({"ServerDir=Bonuri", "ServerRaspuns=raspuns.txt", "MsgTimeout=-1", "FiscalNet=FiscalNet",
                           "FiscalNetRaspuns=RaspunsFN\\*.out"},
                          {"RaspunsFN"}) {}
};

TEST_F(FiscalNetEndToEnd, FiscalNetFileIsPrintedOnceAnsweredAndArchived) {
  // Windows-1250, as FiscalNet point-of-sale programs write: "Pâine şi apă".
  const std::string content =
      CrLfLines({"S^P\xE2ine \xBAi ap\xE3^450^2000^buc^1^1", "DP^1000", "S^Apa minerala^420^1000^sticla^2^1", "ST",
                 "DV^100", "TL^Multumim", "VB^1", "P^2^500", "P^1^0"});
  RunUntilPrinted("FiscalNet", "bon1.txt", content);

  const std::string journal = server.Journal();
  const std::vector<std::string> receipts = JournalDocuments(journal, "fiscal");
  ASSERT_THAT(receipts, SizeIs(1)) << journal;
  EXPECT_THAT(receipts[0], HasSubstr("\"name\":\"P\xC3\xA2ine \xC5\x9Fi ap\xC4\x83\",\"unit\":\"buc\",\"vat\":\"A\","
                                     "\"department\":1,\"price\":4.50,\"quantity\":2.000,\"adjustment\":-0.90,"))
      << receipts[0];
  EXPECT_THAT(receipts[0], HasSubstr(R"("name":"Apa minerala","unit":"sti","vat":"B","department":1,"price":4.20,)"))
      << receipts[0];
  EXPECT_THAT(receipts[0], HasSubstr(R"("Multumim")"));
  EXPECT_THAT(receipts[0], HasSubstr(R"("payments":[{"type":1,"name":"CARD","amount":5.00},)"
                                     R"({"type":0,"name":"NUMERAR","amount":6.30}],"total":11.30,)"))
      << receipts[0];

  EXPECT_THAT(server.Archived("done")[0], HasSubstr("[FiscalNet]["));
  EXPECT_THAT(server.Archived("done")[0], HasSubstr("]bon1.txt"));
  ASSERT_THAT(Archived("FiscalNet"), SizeIs(1));
  EXPECT_EQ(ArchivedCopy("FiscalNet"), content);
  EXPECT_THAT(NamesIn(folder / "FiscalNet"), testing::ElementsAre("Backup"));
  // Answered before the printing: the printer's receipt number then.
  EXPECT_EQ(folder.Read("RaspunsFN" + Sep() + "bon1.out"), "BONOK=1\r\nNRBON=0\r\n");
  EXPECT_THAT(folder.Read("log.log"), HasSubstr("bon1.txt - convertit in "));
}

}  // namespace
