// A native receipt file printed by the real server ("zorvane.dat <file> 0") on the
// virtual printer (through COM on Windows): the printer's electronic journal, the
// archive and both answer files after a printed receipt, a rejected file, a refused
// void or discount, a device error in the middle and a power cut during the payments;
// and a running server that finds a file dropped into its input folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "support/fresh_installation.h"
#include "support/native_installation.h"
#include "support/programs.h"
#include "support/test_folder.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using testing_support::CrLfLines;
using testing_support::JournalDocuments;
using testing_support::NativeInstallation;
using testing_support::TestFolder;

// regex_match must match the whole name, so a pattern that fits only part of an archived name
// counts as a miss.
bool Matches(const std::string& name, const std::string& pattern) {
  return std::regex_match(name, std::regex(pattern));
}

// Brackets around exactly 14 digits; the archive names below put one stamp in front of the
// original file name, and some tests expect a second one after it.
constexpr const char* kStamp = R"(\[\d{14}\])";

class NativeReceiptEndToEnd : public testing::Test {
 protected:
  // Runs the printer tool in the test folder. The "show" command's output is how the tests read
  // whether a receipt is still open on the printer.
  std::string Printer(const std::vector<std::string>& command) {
    return testing_support::PrinterTool(folder.text(), command);
  }

  // The one file archived under kind, checked against the name pattern.
  std::string OnlyArchived(const std::string& kind, const std::string& pattern) {
    // If the count is not exactly one, a failure is recorded and an empty name is returned. The
    // test goes on, and its comparisons that use the archived path then fail as well.
    const std::vector<std::string> names = server.Archived(kind);
    if (names.size() != 1) {
      ADD_FAILURE() << names.size() << " files archived under " << kind;
      return "";
    }
    EXPECT_TRUE(Matches(names[0], pattern)) << names[0];
    return names[0];
  }

  // Builds the expected raspuns.txt as CRLF lines. The number and counter strings are passed
  // already zero-padded ("00001", "0000001"), and fisc comes from the installation's Z folder
  // constant.
  std::string NativeAnswer(const std::string& number, const std::string& counter, const std::string& archived,
                           const std::string& outcome) {
    return CrLfLines({"[check]", "number=" + number, std::string("fisc=") + NativeInstallation::kZFolder,
                      "receipt=" + counter, "file=" + archived, "bon=" + outcome});
  }

  // Members are built in declaration order, so folder exists before server is constructed from it.
  // Keep folder declared first.
  TestFolder folder;
  NativeInstallation server{folder};
};

TEST_F(NativeReceiptEndToEnd, ReceiptIsPrintedOnceArchivedAndAnswered) {
  // Worked through the expected journal: 2 × 2.50 = 5.00, 4,20 (comma accepted) less 10% = 3.78
  // (adjustment -0.42), and the void takes off 2.50. The subtotal line takes off 1.00, giving
  // 5.28. Card pays 3.00, and the last payment, given as 0, is expected to carry the rest, 2.28.
  server.WriteReceipt("bon1.txt", {"V|Paine alba|1|2.50|2|0|0|0", "V|Apa minerala 2L|2|4,20|1|-10|0|0",
                                   "S|Paine alba|1|2.50|1|0", "U|0|-1.00|1", "P|1|3", "P|0|0"});

  // The exit code stays 0 even for rejected or annulled files (see the other tests). The outcome
  // is read from the journal, the archive and the answer files instead.
  ASSERT_EQ(server.PrintFile("bon1.txt"), 0);

  const std::string journal = server.Journal();
  const std::vector<std::string> receipts = JournalDocuments(journal, "fiscal");
  ASSERT_THAT(receipts, SizeIs(1)) << journal;
  const std::string& receipt = receipts[0];
  EXPECT_THAT(receipt, HasSubstr(R"("kind":"fiscal","number":1,"receiptNumber":1,)"));
  EXPECT_THAT(receipt, HasSubstr(R"("items":[{"kind":"sale","name":"Paine alba","unit":"BUC","vat":"A",)"
                                 R"("department":0,"price":2.50,"quantity":2.000,"adjustment":0.00,"value":5.00},)"
                                 R"({"kind":"sale","name":"Apa minerala 2L","unit":"BUC","vat":"B","department":0,)"
                                 R"("price":4.20,"quantity":1.000,"adjustment":-0.42,"value":3.78},)"
                                 R"({"kind":"void","name":"Paine alba","unit":"BUC","vat":"A","department":0,)"
                                 R"("price":2.50,"quantity":1.000,"adjustment":0.00,"value":-2.50},)"
                                 R"({"kind":"adjustment","name":"SUBTOTAL")"));
  EXPECT_THAT(receipt, HasSubstr(R"("payments":[{"type":1,"name":"CARD","amount":3.00},)"
                                 R"({"type":0,"name":"NUMERAR","amount":2.28}],"total":5.28,"change":0.00})"));
  EXPECT_THAT(JournalDocuments(journal, "annulled"), IsEmpty());

  const std::string archived =
      OnlyArchived("done", std::string(kStamp) + R"(bon1\.txt)" + kStamp + R"(\[done\]\[0001\]\.txt)");
  EXPECT_THAT(server.FilesLeft(), IsEmpty());
  // After a clean print, no leftover print record may stay behind for a later run to resume from.
  EXPECT_FALSE(server.PrintRecordLeft());
  EXPECT_EQ(folder.Read("raspuns.txt"), NativeAnswer("00001", "0000001", server.ArchivePath("done", archived), "OK"));
  EXPECT_EQ(folder.Read("Raspuns/bon1.txt"), CrLfLines({"OK", "number=00001", "fisc=Z0002", "receipt=0000001"}));
  EXPECT_THAT(folder.Read("log.log"), HasSubstr("bon1.txt - Ok"));
}

TEST_F(NativeReceiptEndToEnd, FileFailingTheCheckGoesToBadWithoutTouchingThePrinter) {
  // The price "2.5.1" must fail the check, so the whole file is refused even though its first line
  // is valid.
  server.WriteReceipt("bon1.txt", {"V|Paine alba|1|2.50|1|0|0|0", "V|Lapte|1|2.5.1|1|0|0|0", "P|0|0"});

  ASSERT_EQ(server.PrintFile("bon1.txt"), 0);

  // No "kind" key at all means not even an annulled document reached the printer.
  EXPECT_THAT(server.Journal(), Not(HasSubstr(R"("kind")")));
  // Unlike done and error files, a bad file keeps only the leading stamp and its own name.
  const std::string archived = OnlyArchived("bad", std::string(kStamp) + R"(bon1\.txt)");
  EXPECT_THAT(server.FilesLeft(), IsEmpty());
  const std::string answer = folder.Read("raspuns.txt");
  EXPECT_THAT(answer, HasSubstr("file=" + server.ArchivePath("bad", archived) + "\r\nbon=EROARE\r\n"));
  EXPECT_THAT(answer, testing::StartsWith("[check]\r\n"));
  EXPECT_THAT(folder.Read("Raspuns/bon1.txt"), testing::StartsWith("ERR\r\n"));
}

// The name becomes the test's suffix through the naming lambda below, so it must be a valid gtest
// name.
struct RefusedLine {
  const char* name;
  std::vector<std::string> lines;
};

class RefusedLineEndToEnd : public NativeReceiptEndToEnd, public testing::WithParamInterface<RefusedLine> {};

// A void or a subtotal discount the receipt cannot take: the receipt is annulled and
// the file goes to the error folder, answered as an error.
TEST_P(RefusedLineEndToEnd, ReceiptIsAnnulledAndTheFileGoesToError) {
  server.WriteReceipt("bon1.txt", GetParam().lines);

  ASSERT_EQ(server.PrintFile("bon1.txt"), 0);

  const std::string journal = server.Journal();
  EXPECT_THAT(JournalDocuments(journal, "fiscal"), IsEmpty()) << journal;
  EXPECT_THAT(JournalDocuments(journal, "annulled"), SizeIs(1)) << journal;
  // The annulled receipt must also be closed on the printer, or the next file would start inside
  // it.
  EXPECT_THAT(Printer({"show"}), HasSubstr("open receipt:      none"));
  const std::string archived =
      OnlyArchived("error", std::string(kStamp) + R"(bon1\.txt)" + kStamp + R"(\[error\]\.txt)");
  EXPECT_THAT(server.FilesLeft(), IsEmpty());
  EXPECT_THAT(folder.Read("raspuns.txt"),
              HasSubstr("file=" + server.ArchivePath("error", archived) + "\r\nbon=EROARE\r\n"));
  EXPECT_THAT(folder.Read("Raspuns/bon1.txt"), testing::StartsWith("ERR\r\n"));
  // Both refused cases are expected to write this same log message.
  EXPECT_THAT(folder.Read("log.log"), HasSubstr("Bon Anulat..Eroare Sintaxa - Discount..Suma/Procent Prea Mare"));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RefusedLineEndToEnd,
    testing::Values(
        // The receipt's total covers it, the sales of VAT group A do not: the printer refuses.
        RefusedLine{"VoidBeyondTheSalesOfItsGroup",
                    {"V|Paine alba|1|2.50|1|0|0|0", "V|Vin|2|10|1|0|0|0", "S|Paine alba|1|2.50|2|0", "P|0|0"}},
        // The receipt would turn negative: the server refuses before sending it.
        RefusedLine{"DiscountBeyondTheTotal", {"V|Paine alba|1|2.50|1|0|0|0", "U|0|-5|1", "P|0|0"}}),
    [](const testing::TestParamInfo<RefusedLine>& info) { return info.param.name; });

TEST_F(NativeReceiptEndToEnd, DeviceErrorMidReceiptAnnulsItAndTheFileIsPrintedWholeNextTime) {
  server.WriteReceipt("bon1.txt",
                      {"V|Paine alba|1|2.50|1|0|0|0", "V|Vin|2|10|1|0|0|0", "V|Lapte|1|5|2|0|0|0", "P|0|0"});
  // No "fault clear" is sent before the second run, so the test expects this fault not to fire
  // again there.
  Printer({"fault", "error", "SellFreeEx", "4", "3"});  // no paper at the third sale

  ASSERT_EQ(server.PrintFile("bon1.txt"), 0);

  std::string journal = server.Journal();
  EXPECT_THAT(JournalDocuments(journal, "fiscal"), IsEmpty()) << journal;
  EXPECT_THAT(JournalDocuments(journal, "annulled"), SizeIs(1)) << journal;
  // After a device error the input file stays in place and gets no per-file answer, so the next
  // run can print it from the start.
  EXPECT_THAT(server.FilesLeft(), ElementsAre("bon1.txt"));
  EXPECT_THAT(server.Archived("done"), IsEmpty());
  EXPECT_FALSE(folder.Exists("Raspuns/bon1.txt"));
  EXPECT_THAT(folder.Read("log.log"), HasSubstr("Eroare Aparat Fiscal"));

  ASSERT_EQ(server.PrintFile("bon1.txt"), 0);

  journal = server.Journal();
  const std::vector<std::string> receipts = JournalDocuments(journal, "fiscal");
  ASSERT_THAT(receipts, SizeIs(1)) << journal;
  EXPECT_THAT(receipts[0], HasSubstr(R"("name":"Paine alba")"));
  EXPECT_THAT(receipts[0], HasSubstr(R"("name":"Vin")"));
  EXPECT_THAT(receipts[0], HasSubstr(R"("name":"Lapte")"));
  // 2.50 + 10 + 2 × 5 = 22.50. The annulled first attempt must not have left any sale on this
  // receipt.
  EXPECT_THAT(receipts[0], HasSubstr(R"("payments":[{"type":0,"name":"NUMERAR","amount":22.50}],"total":22.50)"));
  OnlyArchived("done", std::string(kStamp) + R"(bon1\.txt)" + kStamp + R"(\[done\]\[0001\]\.txt)");
  EXPECT_THAT(server.FilesLeft(), IsEmpty());
  EXPECT_THAT(folder.Read("Raspuns/bon1.txt"), testing::StartsWith("OK\r\n"));
}

TEST_F(NativeReceiptEndToEnd, PowerCutAfterTheFirstPaymentIsFinishedFromTheFileNextTime) {
  // Totals traced: 2 × 2.50 + 10 = 15.00. The card payment of 5 goes through, and the cash payment
  // meets the cut, leaving 10.00 due.
  server.WriteReceipt("bon1.txt", {"V|Paine alba|1|2.50|2|0|0|0", "V|Vin|2|10|1|0|0|0", "P|1|5", "P|0|0"});
  // The printer calls of this file up to its second payment: the cut hits that payment.
  Printer({"fault", "power-cut-after", "22"});

  ASSERT_EQ(server.PrintFile("bon1.txt"), 0);

  EXPECT_THAT(Printer({"show"}), HasSubstr("open receipt:      fiscal, 2 sales, total 15.00, paid 5.00, due 10.00"));
  EXPECT_THAT(server.FilesLeft(), ElementsAre("bon1.txt"));
  // Unlike the device-error test, the armed fault is cleared by hand before the retry.
  Printer({"fault", "clear"});

  // The second run must finish the receipt still open on the printer with the remaining 10.00 in
  // cash, not open a new one.
  ASSERT_EQ(server.PrintFile("bon1.txt"), 0);

  const std::string journal = server.Journal();
  const std::vector<std::string> receipts = JournalDocuments(journal, "fiscal");
  ASSERT_THAT(receipts, SizeIs(1)) << journal;
  EXPECT_THAT(receipts[0], HasSubstr(R"("payments":[{"type":1,"name":"CARD","amount":5.00},)"
                                     R"({"type":0,"name":"NUMERAR","amount":10.00}],"total":15.00,"change":0.00})"));
  EXPECT_THAT(Printer({"show"}), HasSubstr("open receipt:      none"));
  // A file finished from an open receipt is archived under a different name: one stamp, its own
  // name and the sequence, with no second stamp and no [done] tag.
  const std::string archived = OnlyArchived("done", std::string(kStamp) + R"(bon1\[0001\]\.txt)");
  EXPECT_THAT(server.FilesLeft(), IsEmpty());
  EXPECT_FALSE(server.PrintRecordLeft());
  // Answered like a receipt printed at once: the point-of-sale program learns it was printed.
  EXPECT_EQ(folder.Read("raspuns.txt"), NativeAnswer("00001", "0000001", server.ArchivePath("done", archived), "OK"));
  EXPECT_EQ(folder.Read("Raspuns/bon1.txt"), CrLfLines({"OK", "number=00001", "fisc=Z0002", "receipt=0000001"}));
}

TEST_F(NativeReceiptEndToEnd, RunningServerPrintsAFileDroppedIntoItsInputFolder) {
  // The server runs in the background for the rest of the test; running.End() below stops it.
  testing_support::BackgroundServer running(folder);
  // The counter file is written at start, before the loop begins.
  ASSERT_TRUE(testing_support::WaitFor([&] { return folder.Exists("fprwincounter"); }, 20000));
  server.WriteReceipt("bon1.txt", {"V|Paine alba|1|2.50|2|0|0|0", "P|0|0"});

  // Both the per-file answer and the done archive must exist before the file counts as handled.
  const bool answered = testing_support::WaitFor(
      [&] { return folder.Exists("Raspuns/bon1.txt") && !server.Archived("done").empty(); }, 20000);
  // Another pass or two: nothing may be printed a second time.
  platform::SystemClock().SleepMs(1000);
  // End is called before the first ASSERT, so the server is stopped and its exit code taken even
  // when the wait timed out.
  const int exitCode = running.End();

  ASSERT_TRUE(answered) << folder.Read("log.log");
  const std::string journal = server.Journal();
  const std::vector<std::string> receipts = JournalDocuments(journal, "fiscal");
  // Exactly one fiscal receipt after the extra passes shows the archived file was not picked up
  // again.
  ASSERT_THAT(receipts, SizeIs(1)) << journal;
  EXPECT_THAT(receipts[0], HasSubstr(R"("payments":[{"type":0,"name":"NUMERAR","amount":5.00}],"total":5.00,)"));
  const std::string archived =
      OnlyArchived("done", std::string(kStamp) + R"(bon1\.txt)" + kStamp + R"(\[done\]\[0001\]\.txt)");
  EXPECT_THAT(server.FilesLeft(), IsEmpty());
  EXPECT_THAT(folder.Read("raspuns.txt"), HasSubstr("file=" + server.ArchivePath("done", archived) + "\r\nbon=OK\r\n"));
  EXPECT_THAT(folder.Read("Raspuns/bon1.txt"), testing::StartsWith("OK\r\n"));
  // SIGTERM ends the loop after its pass, and the server with it.
  if (!testing_support::OnWindows()) {
    // The exit code is checked only off Windows.
    EXPECT_EQ(exitCode, 0);
  }
}

}  // namespace
