// The native receipt processor on the virtual printer (in-process, state in the test
// folder) and a test clock: what reaches the printer, where the file goes, the answers.
#include "receipts/native_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "device/receipt_operations.h"
#include "platform/files.h"
#include "receipts/archive.h"
#include "receipts/print_journal.h"
#include "support/device_fixture.h"
#include "vprinter/faults.h"
#include "vprinter/state_file.h"
#include "vprinter/zekafp.h"

namespace zorvane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::NamesIn;

std::string Sep() { return std::string(1, platform::PathSeparator()); }

// ECMAScript patterns on every platform (gtest's own regular expressions are minimal on Windows).
MATCHER_P(MatchesRegex, pattern, "") { return std::regex_match(arg, std::regex(pattern)); }

// The example receipt: 5.00 + 4.20 - 10 % of 4.20 - 2.50 = 6.28, paid 10.00 in cash.
const std::string kReceipt =
    "V|Paine alba|1|2.50|2|0|0|0\r\n"
    "V|Apa minerala 2L|2|4,20|1|-10|0|0\r\n"
    "S|Paine alba|1|2.50|1|0\r\n"
    "P|0|10\r\n"
    "P|1|0\r\n";

class NativeFileTest : public testing::Test {
 protected:
  NativeFileTest() {
    server.device.object = vprinter::CreateZekaFP(printerFolder);
    server.device.fiscalized = 1;
    server.device.decimalSeparator = ".";
    Settings& settings = server.settings;
    settings.COM = 3;
    settings.PORT = 115200;
    settings.LINEWIDTH = 30;
    settings.MSGTIMEOUT = 5000;
    settings.SERVERDIR = input;
    settings.SERVERRASPUNS = folder / "raspuns.txt";
    settings.RASPUNSFOLDER = folder / "Raspuns";
    settings.RASPUNSFILETYPE = "txt";
    platform::MakeDirectory(platform::PathOf(input));
    platform::MakeDirectory(platform::PathOf(settings.RASPUNSFOLDER));
  }

  std::string Drop(const std::string& name, const std::string& content) {
    folder.Write("Bonuri" + Sep() + name, content);
    return input + name;
  }
  void Process(const std::string& name, int printType = 0) { ProcessNativeFile(server, input + name, printType); }

  vprinter::PrinterState State() const {
    vprinter::PrinterState state;
    EXPECT_TRUE(vprinter::LoadState(printerFolder, state));
    return state;
  }
  std::vector<vprinter::Document> Documents(const std::string& kind) const {
    std::vector<vprinter::Document> found;
    for (const vprinter::Document& document : State().journal)
      if (document.kind == kind) found.push_back(document);
    return found;
  }
  void Fault(const vprinter::Faults& faults) const { ASSERT_TRUE(vprinter::SaveFaults(printerFolder, faults)); }

  std::vector<std::string> In(const std::string& kind) const { return NamesIn(input + kind + Sep() + "Z0001"); }
  std::string NativeAnswer() const { return folder.Read("raspuns.txt"); }
  std::string ReceiptAnswer(const std::string& name) const { return folder.Read("Raspuns" + Sep() + name); }

  testing_support::TestFolder folder;
  platform::TestClock clock;
  testing_support::ScriptedOperator ui;
  Server server{clock, ui, folder.text()};
  const std::string printerFolder = folder / "vprinter";
  const std::string input = folder / "Bonuri" + Sep();
};

TEST_F(NativeFileTest, ReceiptIsPrintedOnceArchivedAndAnswered) {
  Drop("bon1.txt", kReceipt);
  Process("bon1.txt");

  const std::vector<vprinter::Document> receipts = Documents("fiscal");
  ASSERT_EQ(receipts.size(), 1u);
  EXPECT_EQ(receipts[0].Total(), 628);
  ASSERT_EQ(receipts[0].payments.size(), 1u);
  EXPECT_EQ(receipts[0].payments[0].amount, 1000);
  EXPECT_EQ(receipts[0].items.size(), 3u);
  EXPECT_FALSE(State().open.has_value());

  EXPECT_THAT(NamesIn(input), ElementsAre("done"));
  const std::vector<std::string> done = In("done");
  ASSERT_EQ(done.size(), 1u);
  EXPECT_THAT(done[0], MatchesRegex("\\[[0-9]{14}\\]bon1\\.txt\\[[0-9]{14}\\]\\[done\\]\\[0001\\]\\.txt"));
  const std::string archived = input + "done" + Sep() + "Z0001" + Sep() + done[0];
  EXPECT_EQ(NativeAnswer(),
            "[check]\r\nnumber=00001\r\nfisc=Z0001\r\nreceipt=0000001\r\nfile=" + archived + "\r\nbon=OK\r\n");
  EXPECT_EQ(ReceiptAnswer("bon1.txt"), "OK\r\nnumber=00001\r\nfisc=Z0001\r\nreceipt=0000001\r\n");
  EXPECT_EQ(server.tray.copyEntryLabel, "Co&pie Bon nr: 0001");
  EXPECT_TRUE(server.tray.copyEntryEnabled);
  EXPECT_FALSE(platform::FileExists(platform::PathOf(PrintJournalPath(server))));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(NativeFileTest, BuyerLineOpensAnInvoiceWithThePrintTypePlusOne) {
  Drop("factura.txt", "C|SC CLIENT SRL|RO123|Str. Lunga 1|J40/1/2000|Bucuresti|Romania|x\r\nV|Apa|1|3.00|1|0|0|0\r\n");
  Process("factura.txt", 1);

  const std::vector<vprinter::Document> invoices = Documents("invoice");
  ASSERT_EQ(invoices.size(), 1u);
  EXPECT_EQ(invoices[0].Total(), 300);
  EXPECT_EQ(In("done").size(), 1u);
}

struct RejectionCase {
  const char* name;
  const char* content;
  const char* folder;  // where the file goes
  bool answered;       // with bon=EROARE / ERR
};

class RejectionTest : public NativeFileTest, public testing::WithParamInterface<RejectionCase> {};

TEST_P(RejectionTest, FileNeverReachesThePrinter) {
  Drop("bon2.txt", GetParam().content);
  Process("bon2.txt");

  EXPECT_TRUE(State().journal.empty());
  EXPECT_THAT(NamesIn(input), ElementsAre(GetParam().folder));
  EXPECT_EQ(In(GetParam().folder).size(), 1u);
  if (GetParam().answered) {
    EXPECT_THAT(NativeAnswer(), HasSubstr("bon=EROARE\r\n"));
    EXPECT_THAT(ReceiptAnswer("bon2.txt"), testing::StartsWith("ERR\r\n"));
  } else {
    EXPECT_EQ(NativeAnswer(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Files, RejectionTest,
                         testing::Values(RejectionCase{"OnlyPayTheRest", "P|0|0\r\n", "error", false},
                                         RejectionCase{"LowerCasePayTheRestFirst", "p|0|0\r\nV|Apa|1|3.00|1|0|0|0\r\n",
                                                       "error", false},
                                         RejectionCase{"BadPrice", "V|Apa|1|2.5.1|1|0|0|0\r\n", "bad", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NativeFileTest, InformationRequestIsDeletedWithoutAReceipt) {
  Drop("cere.txt", " g |STA\r\n");
  Process("cere.txt");

  EXPECT_TRUE(NamesIn(input).empty());
  EXPECT_TRUE(State().journal.empty());
}

struct DataErrorCase {
  const char* name;
  const char* line;
  const char* lastMessageLine;
};

class DataErrorTest : public NativeFileTest, public testing::WithParamInterface<DataErrorCase> {};

// A void or subtotal adjustment that fails would fail again: the receipt is annulled
// and the file goes to the error folder with its answers.
TEST_P(DataErrorTest, AnnulsAndMovesTheFileToError) {
  Drop("bon3.txt",
       std::string("V|Paine|1|2.50|1|0|0|0\r\nV|Apa|2|4.20|1|0|0|0\r\n") + GetParam().line + "\r\nP|0|0\r\n");
  Process("bon3.txt");

  EXPECT_TRUE(Documents("fiscal").empty());
  EXPECT_EQ(Documents("annulled").size(), 1u);
  EXPECT_THAT(NamesIn(input), ElementsAre("error"));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "Eroare");
  EXPECT_EQ(ui.boxes[0].text, std::string("Bon Anulat\r\nEroare Sintaxa - Discount\r\n") + GetParam().lastMessageLine);
  EXPECT_THAT(NativeAnswer(), HasSubstr("bon=EROARE\r\n"));
  EXPECT_THAT(ReceiptAnswer("bon3.txt"), testing::StartsWith("ERR\r\n"));
  EXPECT_FALSE(platform::FileExists(platform::PathOf(PrintJournalPath(server))));
}

INSTANTIATE_TEST_SUITE_P(Lines, DataErrorTest,
                         testing::Values(DataErrorCase{"AdjustmentBelowZero", "U|0|-100|1", "Suma/Procent Prea Mare"},
                                         DataErrorCase{"VoidOfMoreThanSold", "S|Apa|2|5.00|1|0",
                                                       "Suma/Procent Prea Mare"},
                                         DataErrorCase{"DepartmentVoidOfMoreThanSold", "S|Apa|2|5.00|1|5",
                                                       "Suma/Procent Prea Mare - Departament"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NativeFileTest, DeviceErrorAnnulsAndTheFileIsLaterPrintedWhole) {
  vprinter::Faults faults;
  faults.errors.push_back({"SellFreeEx", 4, 3});
  Fault(faults);
  Drop("bon4.txt", "V|Unu|1|1.00|1|0|0|0\r\nV|Doi|1|2.00|1|0|0|0\r\nV|Trei|1|3.00|1|0|0|0\r\nP|0|0\r\n");
  Process("bon4.txt");

  EXPECT_TRUE(Documents("fiscal").empty());
  EXPECT_EQ(Documents("annulled").size(), 1u);
  EXPECT_THAT(NamesIn(input), ElementsAre("bon4.txt"));
  EXPECT_EQ(server.lastErrorCode, 4);
  ASSERT_EQ(ui.Titles(), std::vector<std::string>{"Eroare:"});
  EXPECT_EQ(NativeAnswer(), "");

  Process("bon4.txt");
  const std::vector<vprinter::Document> receipts = Documents("fiscal");
  ASSERT_EQ(receipts.size(), 1u);
  EXPECT_EQ(receipts[0].Total(), 600);
  EXPECT_EQ(receipts[0].items.size(), 3u);
  EXPECT_EQ(In("done").size(), 1u);
}

struct RefusedFileCase {
  const char* name;
  const char* content;
  const char* folder;  // where the file ends
  int annulled;        // annulled receipts on the printer
  const char* logged;  // in log.log
  const char* answer;  // in the error answer
};

class RefusedFileTest : public NativeFileTest, public testing::WithParamInterface<RefusedFileCase> {};

// Whatever the printer or the check refuses ends once: in bad or error, with the error
// answers, a log line and at most one annulled receipt, and is never tried again.
TEST_P(RefusedFileTest, EndsOnceWithATrueAnswer) {
  const RefusedFileCase& c = GetParam();
  Drop("bon.txt", c.content);
  for (int pass = 0; pass < 3; ++pass) {
    if (platform::FileExists(platform::PathOf(input + "bon.txt"))) Process("bon.txt");
  }

  EXPECT_TRUE(Documents("fiscal").empty());
  EXPECT_EQ(Documents("annulled").size(), static_cast<std::size_t>(c.annulled));
  EXPECT_THAT(NamesIn(input), ElementsAre(c.folder));
  EXPECT_EQ(In(c.folder).size(), 1u);
  EXPECT_THAT(NativeAnswer(), HasSubstr("bon=EROARE\r\n"));
  EXPECT_THAT(ReceiptAnswer("bon.txt"), testing::StartsWith("ERR\r\n"));
  EXPECT_THAT(ReceiptAnswer("bon.txt"), HasSubstr(c.answer));
  EXPECT_THAT(folder.Read("log.log"), HasSubstr(c.logged));
  EXPECT_FALSE(State().open.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFileTest,
    testing::Values(
        RefusedFileCase{"VatGroupNotProgrammed", "V|Produs cota F|6|10.00|1|0|0|0\r\nP|0|0\r\n", "error", 1,
                        "eroare 19", "eroare 19"},
        RefusedFileCase{"VatGroupUnknown", "V|Produs|9|10.00|1|0|0|0\r\nP|0|0\r\n", "error", 1, "eroare 1 ",
                        "eroare 1,"},
        RefusedFileCase{"VatGroupZero", "V|Produs|0|10.00|1|0|0|0\r\n", "error", 1, "eroare 1 ", "eroare 1,"},
        RefusedFileCase{"VatGroupNegative", "V|Produs|-1|10.00|1|0|0|0\r\n", "bad", 0, "grupa TVA -1", "grupa TVA -1"},
        RefusedFileCase{"VoidOfMoreThanTheSale",
                        "V|Paine|2|3.00|1|0|0|0\r\nV|Apa|1|5.00|1|0|0|0\r\nS|Paine|2|3.00|5|0\r\n", "error", 1,
                        "eroare -2", "Suma/Procent Prea Mare"},
        RefusedFileCase{"VoidOfTheWholeTotal", "V|Paine|2|3.00|1|0|0|0\r\nS|Paine|2|3.00|1|0\r\nP|0|0\r\n", "error", 1,
                        "eroare -2", "Suma/Procent Prea Mare"},
        RefusedFileCase{"HugeQuantity", "V|Paine|1|3.00|99999999999|0|0|0\r\n", "bad", 0, "cantitate 99999999999",
                        "cantitate 99999999999"},
        RefusedFileCase{"HugePrice", "V|Paine|1|99999999999999999999|1|0|0|0\r\n", "bad", 0, "pret", "pret"},
        RefusedFileCase{"NegativePrice", "V|Paine|1|-3|1|0|0|0\r\n", "bad", 0, "pret -3", "pret -3"},
        RefusedFileCase{"ZeroQuantity", "V|Paine|1|3|0|0|0|0\r\n", "bad", 0, "cantitate 0", "cantitate 0"},
        RefusedFileCase{"DiscountOfAThousandPercent", "V|Paine|1|3|1|-1000|0|0\r\n", "bad", 0, "procent -1000",
                        "procent -1000"},
        RefusedFileCase{"PaymentWithoutSale", "P|0|10\r\n", "bad", 0, "nicio vanzare", "nicio vanzare"},
        RefusedFileCase{"CommentsOnly", "; nimic\r\n# de vandut\r\n", "bad", 0, "nicio vanzare", "nicio vanzare"},
        RefusedFileCase{"TextOnly", "T|Multumim\r\n", "bad", 0, "nicio vanzare", "nicio vanzare"},
        RefusedFileCase{"OnlyFreeSales", "V|Gratis|1|0|1|0|0|0\r\n", "error", 1, "nicio vanzare", "nicio vanzare"},
        RefusedFileCase{"NegativePayment", "V|Paine|1|3|1|0|0|0\r\nP|0|-10\r\n", "bad", 0, "suma -10", "suma -10"},
        RefusedFileCase{"HugePayment", "V|Paine|1|3|1|0|0|0\r\nP|0|99999999999\r\n", "bad", 0, "suma 99999999999",
                        "suma 99999999999"},
        RefusedFileCase{"PaymentTypeMinusOne", "V|Paine|1|3|1|0|0|0\r\nP|-1|3\r\n", "bad", 0, "tip plata -1",
                        "tip plata -1"},
        RefusedFileCase{"PaymentTypeTen", "V|Paine|1|3|1|0|0|0\r\nP|10|3\r\n", "bad", 0, "tip plata 10",
                        "tip plata 10"},
        RefusedFileCase{"CardPaymentAboveTheAmountDue", "V|Paine|1|3|1|0|0|0\r\nP|1|50\r\n", "error", 1, "eroare 18",
                        "eroare 18"},
        RefusedFileCase{"SpecialCommandWithALongerName", "DISPLAY|Bun venit\r\n", "bad", 0, "Eroare",
                        "Format fisier gresit"},
        RefusedFileCase{"XFollowedByLetters", "Xyz\r\n", "bad", 0, "Eroare", "Format fisier gresit"}),
    [](const auto& info) { return std::string(info.param.name); });

// A device error that keeps coming back after the receipt is opened: a few annulled
// receipts, then the file gives up to the error folder instead of spending paper.
TEST_F(NativeFileTest, DeviceErrorThatKeepsComingBackGivesUp) {
  vprinter::Faults faults;
  for (int time = 0; time < 10; ++time) faults.errors.push_back({"SellFreeEx", 4, 1});  // each the next call
  Fault(faults);
  Drop("bon.txt", "V|Unu|1|1.00|1|0|0|0\r\nP|0|0\r\n");
  for (int pass = 0; pass < 10 && platform::FileExists(platform::PathOf(input + "bon.txt")); ++pass) Process("bon.txt");

  EXPECT_EQ(Documents("annulled").size(), 3u);
  EXPECT_TRUE(Documents("fiscal").empty());
  EXPECT_THAT(NamesIn(input), ElementsAre("error"));
  EXPECT_THAT(ReceiptAnswer("bon.txt"), testing::StartsWith("ERR\r\n"));
  EXPECT_THAT(folder.Read("log.log"), HasSubstr("abandonat dupa 3 bonuri anulate, ultima eroare 4"));
}

// While the printer has no paper nothing is opened: the file waits, however many passes.
TEST_F(NativeFileTest, FileWaitsWithoutReceiptsWhileThePrinterHasNoPaper) {
  vprinter::Faults faults;
  faults.paperOut = true;
  Fault(faults);
  Drop("bon.txt", kReceipt);
  for (int pass = 0; pass < 5; ++pass) Process("bon.txt");

  EXPECT_TRUE(State().journal.empty());
  EXPECT_THAT(NamesIn(input), ElementsAre("bon.txt"));

  Fault({});
  Process("bon.txt");
  EXPECT_EQ(Documents("fiscal").size(), 1u);
}

// A chained VAT map (0 -> 1, 1 -> 2) applied on every retry would move the group.
TEST_F(NativeFileTest, RetriedFileKeepsItsFirstMapping) {
  server.settings.VatMap[1] = "0";
  server.settings.VatMap[2] = "1";
  vprinter::Faults faults;
  faults.errors.push_back({"SellFreeEx", 3, 1});
  Fault(faults);
  Drop("bon.txt", "V|Apa|0|3.00|1|0|0|0\r\n");
  Process("bon.txt");
  Process("bon.txt");

  const std::vector<vprinter::Document> receipts = Documents("fiscal");
  ASSERT_EQ(receipts.size(), 1u);
  ASSERT_EQ(receipts[0].items.size(), 1u);
  EXPECT_EQ(receipts[0].items[0].vat, 1);
  EXPECT_EQ(receipts[0].items[0].name, "Apa");
}

struct RefusedCommandCase {
  const char* name;
  const char* line;
  const char* error;  // the err= line of the answer
};

class RefusedCommandTest : public NativeFileTest, public testing::WithParamInterface<RefusedCommandCase> {};

// A cash movement the printer or the server refuses is archived like every command,
// and answered ERR with the reason, never OK.
TEST_P(RefusedCommandTest, IsAnsweredWithTheRefusal) {
  Drop("numerar.txt", std::string(GetParam().line) + "\r\n");
  Process("numerar.txt");

  EXPECT_EQ(In("done").size(), 1u);
  EXPECT_THAT(ReceiptAnswer("numerar.txt"), testing::StartsWith("ERR\r\n"));
  EXPECT_THAT(ReceiptAnswer("numerar.txt"), HasSubstr(std::string("err=") + GetParam().error + "\r\n"));
  EXPECT_NE(server.lastErrorCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, RefusedCommandTest,
    testing::Values(RefusedCommandCase{"CashOutOfAnEmptyDrawer", "-|50|schimb", "Numerar insuficient in sertar"},
                    RefusedCommandCase{"HugeCashIn", "+|100000000000000000|x", "Suma in afara limitelor imprimantei"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first line counts as mapped: "%|20.00|...|" programs the rates without an empty one.
TEST_F(NativeFileTest, SpecialCommandRunsItsMappedFirstLine) {
  Drop("cote.txt", "%|20.00|10.00|5.00|0.00|0.00|\r\n");
  Process("cote.txt");
  EXPECT_EQ(In("done").size(), 1u);
  EXPECT_EQ(State().rates[0], 2000);
  EXPECT_EQ(State().rates[1], 1000);
}

TEST_F(NativeFileTest, NoPrinterLeavesTheFileForTheNextScan) {
  vprinter::Faults faults;
  faults.offline = true;
  Fault(faults);
  Drop("bon5.txt", kReceipt);
  Process("bon5.txt");

  EXPECT_THAT(NamesIn(input), ElementsAre("bon5.txt"));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "Eroare");
  EXPECT_EQ(ui.boxes[0].text, "Aparatul Fiscal nu este in modul de lucru!\r\nsau\r\nRaport in Lucru , Rog Asteptati");
}

TEST_F(NativeFileTest, ErrorShownByTheStatusCheckHoldsReceiptsUnlessChecksAreOff) {
  server.device.lastShownErrorCode = 4;
  Drop("bon6.txt", kReceipt);
  Process("bon6.txt");
  EXPECT_THAT(NamesIn(input), ElementsAre("bon6.txt"));
  EXPECT_EQ(ui.Titles(), std::vector<std::string>{"Eroare:"});
  EXPECT_TRUE(Documents("fiscal").empty());

  server.settings.VERIFICARI = true;
  Process("bon6.txt");
  EXPECT_EQ(Documents("fiscal").size(), 1u);
}

// An earlier run was cut off after the first of two payments: the receipt is finished
// from the file without taking the first payment again.
TEST_F(NativeFileTest, HalfPaidReceiptIsFinishedWithoutPayingTwice) {
  const std::string path = Drop("bon7.txt", "V|Unu|1|10.00|1|0|0|0\r\nV|Doi|2|5.00|1|0|0|0\r\nP|0|6\r\nP|1|9\r\n");
  ASSERT_EQ(OpenReceiptDirect(server, 1, 0), 0);
  ASSERT_EQ(SellFreeEx(server, "Unu", 1, 10, 1, 0, 0), 0);
  ASSERT_EQ(SellFreeEx(server, "Doi", 2, 5, 1, 0, 0), 0);
  ASSERT_EQ(PaymentEx(server, 6, 0), 0);

  Process("bon7.txt");

  const std::vector<vprinter::Document> receipts = Documents("fiscal");
  ASSERT_EQ(receipts.size(), 1u);
  ASSERT_EQ(receipts[0].payments.size(), 2u);
  EXPECT_EQ(receipts[0].payments[0].amount, 600);
  EXPECT_EQ(receipts[0].payments[1].type, 1);
  EXPECT_EQ(receipts[0].payments[1].amount, 900);
  EXPECT_THAT(In("done"), ElementsAre(MatchesRegex("\\[[0-9]{14}\\]bon7\\[0001\\]\\.txt")));
  EXPECT_EQ(NativeAnswer(), "");  // a recovered receipt gets no answers
  EXPECT_EQ(server.tray.copyEntryLabel, "Co&pie Bon nr: 0001");
  EXPECT_FALSE(platform::FileExists(platform::PathOf(PrintJournalPath(server))));
}

// Power failed after the last payment: the printer reports the receipt paid with its
// power-down flag; the recovery closes it without another payment.
TEST_F(NativeFileTest, PaidReceiptCutByAPowerFailureIsClosed) {
  Drop("bon10.txt", "V|Unu|1|10.00|1|0|0|0\r\nP|0|10\r\n");
  ASSERT_EQ(OpenReceiptDirect(server, 1, 0), 0);
  ASSERT_EQ(SellFreeEx(server, "Unu", 1, 10, 1, 0, 0), 0);
  ASSERT_EQ(PaymentEx(server, 10, 0), 0);
  vprinter::Faults cut;
  cut.powerCutAfter = 0;
  Fault(cut);
  Terminatebon(server, 1);  // finds the power cut
  Fault({});
  ASSERT_EQ(ReceiptState(server), 7);

  Process("bon10.txt");

  const std::vector<vprinter::Document> receipts = Documents("fiscal");
  ASSERT_EQ(receipts.size(), 1u);
  EXPECT_EQ(receipts[0].payments.size(), 1u);
  EXPECT_THAT(In("done"), ElementsAre(MatchesRegex("\\[[0-9]{14}\\]bon10\\[0001\\]\\.txt")));
}

// A recovery that could not close its receipt leaves the file; the status duty closes the
// paid receipt meanwhile: the next scan archives the file instead of printing it again.
TEST_F(NativeFileTest, RecoveredReceiptClosedMeanwhileIsArchivedNotReprinted) {
  const std::string path = Drop("bon11.txt", "V|Unu|1|4.00|1|0|0|0\r\nP|0|4\r\n");
  ASSERT_EQ(OpenReceiptDirect(server, 1, 0), 0);
  ASSERT_EQ(SellFreeEx(server, "Unu", 1, 4, 1, 0, 0), 0);
  ASSERT_EQ(PaymentEx(server, 4, 0), 0);
  WritePrintRecord(server, NewPrintRecord(server, path, true));
  ASSERT_EQ(Terminatebon(server, 1), 0);

  Process("bon11.txt");

  EXPECT_EQ(Documents("fiscal").size(), 1u);
  EXPECT_EQ(In("done").size(), 1u);
  EXPECT_EQ(NativeAnswer(), "");
  EXPECT_FALSE(platform::FileExists(platform::PathOf(PrintJournalPath(server))));
}

// The server died after the printer closed the receipt and before the file was
// archived: the next start archives and answers it instead of printing it again.
TEST_F(NativeFileTest, ReceiptClosedBeforeTheServerDiedIsSettledNotReprinted) {
  const std::string path = Drop("bon8.txt", "V|Unu|1|1.00|1|0|0|0\r\n");
  WritePrintRecord(server, NewPrintRecord(server, path, false));
  ASSERT_EQ(OpenReceiptDirect(server, 1, 0), 0);
  ASSERT_EQ(SellFreeEx(server, "Unu", 1, 1, 1, 0, 0), 0);
  ASSERT_EQ(FinishReceipt(server), 0);

  SettlePrintJournal(server);

  EXPECT_EQ(Documents("fiscal").size(), 1u);
  EXPECT_THAT(In("done"), ElementsAre(MatchesRegex(".*bon8\\.txt.*\\[done\\]\\[0001\\]\\.txt")));
  EXPECT_THAT(NativeAnswer(), HasSubstr("bon=OK\r\n"));
  EXPECT_THAT(ReceiptAnswer("bon8.txt"), testing::StartsWith("OK\r\n"));
  EXPECT_FALSE(platform::FileExists(platform::PathOf(PrintJournalPath(server))));
}

// The server died after the move to done and before its record said so: the next start
// finds the archived file and writes the answers the point-of-sale program waits for.
TEST_F(NativeFileTest, ReceiptArchivedBeforeTheServerDiedIsAnsweredAtTheNextStart) {
  const std::string path = Drop("bon12.txt", "V|Unu|1|1.00|1|0|0|0\r\n");
  WritePrintRecord(server, NewPrintRecord(server, path, false));
  ASSERT_EQ(OpenReceiptDirect(server, 1, 0), 0);
  ASSERT_EQ(SellFreeEx(server, "Unu", 1, 1, 1, 0, 0), 0);
  ASSERT_EQ(FinishReceipt(server), 0);
  const ArchivedFile done = MoveToDone(server, path);

  SettlePrintJournal(server);

  EXPECT_EQ(Documents("fiscal").size(), 1u);
  EXPECT_EQ(In("done").size(), 1u);
  EXPECT_THAT(NativeAnswer(), HasSubstr("file=" + done.path + "\r\nbon=OK\r\n"));
  EXPECT_EQ(ReceiptAnswer("bon12.txt"), "OK\r\nnumber=00001\r\nfisc=Z0001\r\nreceipt=0000001\r\n");
  EXPECT_FALSE(platform::FileExists(platform::PathOf(PrintJournalPath(server))));
}

TEST_F(NativeFileTest, ReceiptNotClosedBeforeTheServerDiedIsPrintedAgain) {
  const std::string path = Drop("bon9.txt", "V|Unu|1|1.00|1|0|0|0\r\n");
  WritePrintRecord(server, NewPrintRecord(server, path, false));
  ASSERT_EQ(OpenReceiptDirect(server, 1, 0), 0);
  ASSERT_EQ(SellFreeEx(server, "Unu", 1, 1, 1, 0, 0), 0);

  SettlePrintJournal(server);
  EXPECT_THAT(NamesIn(input), ElementsAre("bon9.txt"));
  EXPECT_FALSE(platform::FileExists(platform::PathOf(PrintJournalPath(server))));

  Process("bon9.txt");
  EXPECT_EQ(Documents("fiscal").size(), 1u);
  EXPECT_EQ(Documents("annulled").size(), 1u);
  EXPECT_EQ(In("done").size(), 1u);
}

// Killed during the payments of one file; after the restart another file comes first
// in the scan: the open receipt is finished from its own file, never from the other.
TEST_F(NativeFileTest, OpenReceiptIsFinishedFromItsOwnFileWhicheverComesFirst) {
  const std::string owner = Drop("b.txt", "V|Unu|1|10.00|1|0|0|0\r\nP|0|4\r\nP|0|0\r\n");
  Drop("a.txt", "V|Doi|1|3.00|1|0|0|0\r\n");
  WritePrintRecord(server, NewPrintRecord(server, owner, false));
  ASSERT_EQ(OpenReceiptDirect(server, 1, 0), 0);
  ASSERT_EQ(SellFreeEx(server, "Unu", 1, 10, 1, 0, 0), 0);
  ASSERT_EQ(PaymentEx(server, 4, 0), 0);
  SettlePrintJournal(server);  // the restart: the record stays while the receipt is open

  Process("a.txt");
  Process("a.txt");

  const std::vector<vprinter::Document> receipts = Documents("fiscal");
  ASSERT_EQ(receipts.size(), 2u);
  EXPECT_EQ(receipts[0].Total(), 1000);
  EXPECT_EQ(receipts[1].Total(), 300);
  const std::vector<std::string> done = In("done");
  ASSERT_EQ(done.size(), 2u);
  EXPECT_THAT(done, testing::Contains(MatchesRegex("\\[[0-9]{14}\\]b\\[0001\\]\\.txt")));
  EXPECT_THAT(done, testing::Contains(MatchesRegex(".*a\\.txt.*\\[done\\]\\[0002\\]\\.txt")));
}

TEST_F(NativeFileTest, PrintJournalLivesBesideTheInputFolder) {
  EXPECT_EQ(PrintJournalPath(server), folder / "Bonuri.tiparire");
}

}  // namespace
}  // namespace zorvane

namespace zorvane {
namespace {

using platform::Variant;

class ScriptedNativeFileTest : public testing_support::DeviceFixture {
 protected:
  ScriptedNativeFileTest() {
    server.settings.SERVERDIR = folder.text();
    server.settings.RASPUNSFOLDER = folder.text();
    server.settings.RASPUNSFILETYPE = "*.txt";
    printer->AnswerObject("GetDailyReport", {{"counter", Variant::Int(12)}});
    printer->AnswerInt("GetBonNumber", {7});
  }
};

// A printer whose subtotal reads 0.00 but which never reports the receipt paid would
// hold the replay for ever: it gives up, and the file stays for another attempt.
TEST_F(ScriptedNativeFileTest, RecoveryReplayStuckAtZeroGivesUp) {
  folder.Write("bon1.txt", "V|Unu|1|5.00|1|0|0|0\r\nP|0|5\r\n");
  printer->Answer("CalcIntermediateSum2", {Variant::Real(5.0), Variant::Real(0.0)});
  printer->AnswerObject("GetCurrentBonInfo", {{"paystarted", Variant::Int(1)}, {"paid", Variant::Int(0)}});

  RecoverOpenReceipt(server, folder / "bon1.txt", 0);

  EXPECT_TRUE(folder.Exists("bon1.txt"));
  EXPECT_EQ(ui.Titles(), std::vector<std::string>(20, "Sume"));
  EXPECT_EQ(ui.boxes[0].text, "SubtotalIni:5.00\r\nPayment:0.00\r\nSubtotalFunctie:0.00\r\nCurrentBonInfo:1");
  EXPECT_EQ(printer->CountOf("PaymentEx"), 0);
  EXPECT_THAT(folder.Read("log.log"), HasSubstr("recuperarea bonului s-a oprit"));
}

TEST_F(ScriptedNativeFileTest, BlockedPrinterGetsItsZReportAndTheAnswer) {
  printer->AnswerObject("GetStatus", {{"Blocked24HoursReport", Variant::Int(1)}});
  server.device.fiscalized = 1;

  CheckDailyZ(server);

  EXPECT_THAT(printer->CallsOf({"SendCommandDirect"}), testing::Contains("SendCommandDirect('|Z')"));
  EXPECT_EQ(folder.Read("raportfiscalz.txt"), "OK\r\nnumber=00007\r\nfisc=Z0013\r\nreceipt=0000000\r\n");
}

TEST_F(ScriptedNativeFileTest, PrinterNotBlockedMakesNoReport) {
  printer->AnswerObject("GetStatus", {{"Blocked24HoursReport", Variant::Int(0)}});
  CheckDailyZ(server);
  EXPECT_EQ(printer->CountOf("SendCommandDirect"), 0);
  EXPECT_FALSE(folder.Exists("raportfiscalz.txt"));
}

}  // namespace
}  // namespace zorvane
