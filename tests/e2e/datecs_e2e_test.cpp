// Datecs and FiscalWire files dropped into their folders of a running server
// ("zorvane.dat" without parameters) on the virtual printer (through COM on Windows):
// converted into native files, printed once by the native processor on its next pass,
// answered, and archived into their folder's Backup for the Z period; a Z line gives a
// Z report.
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
using testing::IsEmpty;
using testing::SizeIs;
using testing_support::CrLfLines;
using testing_support::JournalDocuments;
using testing_support::NamesIn;
using testing_support::TestFolder;

// One-character string of the platform's path separator, for building paths relative to the test
// folder.
std::string Sep() { return std::string(1, platform::PathSeparator()); }

class DatecsEndToEnd : public testing_support::ConverterEndToEnd {
 protected:
  // Settings for the native folder, the answers and both foreign formats; MsgTimeout=-1 keeps
  // message boxes from stopping the server. The answer masks decide the answer names: bon1.inp is
  // answered in RaspunsDatecs as bon1.out, and FiscalWire's *.txt mask keeps bon2.txt's name.
  DatecsEndToEnd()
      : ConverterEndToEnd({"ServerDir=Bonuri", "ServerRaspuns=raspuns.txt", "MsgTimeout=-1", "Datecs=Datecs",
                           "DatecsRaspuns=RaspunsDatecs\\*.out", "SerieDatecs=DT000042", "FiscalWire=FiscalWire",
                           "FiscalWireRaspuns=RaspunsFW\\*.txt"},
                          {"Datecs", "FiscalWire", "RaspunsDatecs", "RaspunsFW"}) {}
};

TEST_F(DatecsEndToEnd, DatecsFileIsPrintedOnceAnsweredAndArchived) {
  // The ______,_,__ part of each header comes back in the answer as the SerieDatecs value
  // DT000042.
  const std::string content =
      CrLfLines({"S,1,______,_,__;Paine alba;250;2.000;1;;1", "S,1,______,_,__;Apa minerala;420;1.000;2;;2",
                 "C,1,______,_,__;1;10", "S,1,______,_,__;Paine alba;250;-1.000;1;;1", "P,1,______,_,__;Multumim;",
                 "T,1,______,_,__;4;", "C,1,______,_,__;3;0.50", "T,1,______,_,__;1;300", "T,1,______,_,__;0;"});
  RunUntilPrinted("Datecs", "bon1.inp", content);

  const std::string journal = server.Journal();
  const std::vector<std::string> receipts = JournalDocuments(journal, "fiscal");
  ASSERT_THAT(receipts, SizeIs(1)) << journal;
  // Price 250 is read as 2.50; the two 1 fields give VAT A and department 1, and the Apa line's
  // two 2s give B and department 2.
  EXPECT_THAT(receipts[0], HasSubstr(R"("name":"Paine alba","unit":"BUC","vat":"A","department":1,"price":2.50,)"
                                     R"("quantity":2.000)"));
  EXPECT_THAT(receipts[0], HasSubstr(R"("name":"Apa minerala","unit":"BUC","vat":"B","department":2,"price":4.20,)"));
  // C;1;10 takes 10% off the line before it: 4.20 - 0.42 = 3.78.
  EXPECT_THAT(receipts[0], HasSubstr(R"("quantity":1.000,"adjustment":-0.42,"value":3.78})")) << receipts[0];
  EXPECT_THAT(receipts[0], HasSubstr(R"({"kind":"void","name":"Paine alba")"));
  EXPECT_THAT(receipts[0], HasSubstr(R"("Multumim")"));
  // Total 2 × 2.50 + 3.78 - 2.50 voided - 0.50 from C;3;0.50 = 5.78; T;1;300 pays 3.00 by card and
  // T;0; the remaining 2.78 in cash.
  EXPECT_THAT(receipts[0], HasSubstr(R"("payments":[{"type":1,"name":"CARD","amount":3.00},)"
                                     R"({"type":0,"name":"NUMERAR","amount":2.78}],"total":5.78,)"))
      << receipts[0];

  EXPECT_THAT(server.Archived("done")[0], HasSubstr("[DATECS]bon1.inp"));
  ASSERT_THAT(Archived("Datecs"), SizeIs(1));
  EXPECT_EQ(ArchivedCopy("Datecs"), content);
  const std::string answer = folder.Read("RaspunsDatecs" + Sep() + "bon1.out");
  EXPECT_THAT(answer, HasSubstr("S,1,DT000042;1;Ok;Paine alba;250;2.000;1;;\r\n"));
  EXPECT_THAT(answer, HasSubstr("T,1,DT000042;9;Ok;0;\r\n"));
  EXPECT_THAT(folder.Read("log.log"), HasSubstr("bon1.inp - convertit in "));
}

// The report's command file waits until the receipt before it is printed: the day is
// closed after the receipt, never before it.
TEST_F(DatecsEndToEnd, DatecsZLineGivesAZReportAfterTheReceipt) {
  // Besides the archive and the empty folders, the wait also needs the z-report in the printer
  // journal, since it prints only after the receipt.
  RunUntilPrinted("Datecs", "z.bon", CrLfLines({"S;Paine;100;1;0;;1", "Z;1"}), [&] {
    return Archived("Datecs").size() == 1 && server.FilesLeft().empty() &&
           !folder.Exists("Bonuri" + Sep() + ".conversie") &&
           testing_support::PrinterTool(folder.text(), {"journal"}).find("=== z-report nr. ") != std::string::npos;
  });

  const std::string journal = testing_support::PrinterTool(folder.text(), {"journal"});
  ASSERT_THAT(journal, HasSubstr("=== z-report nr. 2, Z 2,")) << journal;
  EXPECT_LT(journal.find("BON FISCAL NR. 1"), journal.find("=== z-report nr. 2")) << journal;
  // Only one fiscal document, despite the report.
  EXPECT_THAT(JournalDocuments(server.Journal(), "fiscal"), SizeIs(1));
  EXPECT_THAT(server.Archived("done"), SizeIs(1));
}

TEST_F(DatecsEndToEnd, FiscalWireFileIsPrintedOnceAnsweredWithItsStatusLineAndArchived) {
  // Amounts 1.00 + 2.50 + 10.00 = 13.50; C;1;10 after L takes 10% off the whole, giving 12.15,
  // paid 5.00 by card and 7.15 in cash. The VAT percentages 9%, 11% and 21.00% become E, B and A.
  const std::string content = CrLfLines({"S;Apa;100;1;0;;9%", "S;P\xC3\xA2ine \xC8\x99i ap\xC4\x83;250;1;1;;11%",
                                         "S;Vin;1000;1;0;;21.00%", "L", "C;1;10", "T;1;500", "T;0;"});
  RunUntilPrinted("FiscalWire", "bon2.txt", content);

  const std::string journal = server.Journal();
  const std::vector<std::string> receipts = JournalDocuments(journal, "fiscal");
  ASSERT_THAT(receipts, SizeIs(1)) << journal;
  // The name's bytes C8 99 arrive as C5 9F; the other bytes pass unchanged.
  EXPECT_THAT(receipts[0], HasSubstr("\"name\":\"P\xC3\xA2ine \xC5\x9Fi ap\xC4\x83\",\"unit\":\"BUC\",\"vat\":\"B\""))
      << receipts[0];
  EXPECT_THAT(receipts[0], HasSubstr(R"("name":"Vin","unit":"BUC","vat":"A")"));
  EXPECT_THAT(receipts[0], HasSubstr(R"("name":"Apa","unit":"BUC","vat":"E")"));
  EXPECT_THAT(receipts[0], HasSubstr(R"("payments":[{"type":1,"name":"CARD","amount":5.00},)"
                                     R"({"type":0,"name":"NUMERAR","amount":7.15}],"total":12.15,)"))
      << receipts[0];
  ASSERT_THAT(Archived("FiscalWire"), SizeIs(1));
  EXPECT_EQ(ArchivedCopy("FiscalWire"), content);
  EXPECT_THAT(folder.Read("RaspunsFW" + Sep() + "bon2.txt"), HasSubstr("L;4;Ok;\r\nC;5;Ok;1;\r\n"));
  const std::string status = folder.Read("RaspunsFW" + Sep() + "bon2.nrb");
  // The .nrb status line carries the Z period Z0002, receipt number 1, the input's name as
  // UNIQUE_ID and a suffix of digits and underscores starting with 20.
  EXPECT_TRUE(std::regex_match(status, std::regex("OK;Z=Z0002;NR=1\\|UNIQUE_ID=bon2\\.txt\\|20[0-9_]+\r\n"))) << status;
}

}  // namespace
