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

// A server killed in the receipt of one file, started again, takes a bad file first:
// the receipt left open is not closed there with whatever it got, then printed again
// from its own file. Without payment it is annulled and printed whole from its file;
// past its payment (or fully paid) it is finished from the file the print journal names.
TEST_F(NativeFileTest, BadFileNeverClosesAReceiptLeftOpenByAnotherFile) {
  for (const int paid : {0, 4, 15}) {
    SCOPED_TRACE("paid before the kill: " + std::to_string(paid));
    testing_support::TestFolder other;
    server.settings.SERVERDIR = other / "Bonuri" + Sep();
    server.settings.SERVERRASPUNS = other / "raspuns.txt";
    server.settings.RASPUNSFOLDER = other / "Raspuns";
    server.device.object = vprinter::CreateZekaFP(other / "vprinter");
    platform::MakeDirectory(platform::PathOf(server.settings.SERVERDIR));
    platform::MakeDirectory(platform::PathOf(server.settings.RASPUNSFOLDER));
    const std::string bonuri = server.settings.SERVERDIR;
    other.Write("Bonuri" + Sep() + "bon1.txt", "V|Unu|1|10.00|1|0|0|0\r\nV|Doi|1|5.00|1|0|0|0\r\nP|0|4\r\nP|1|0\r\n");
    other.Write("Bonuri" + Sep() + "bon2.txt", "V|Apa|1|2.5.1|1|0|0|0\r\n");
    other.Write("Bonuri" + Sep() + "bon3.txt", "V|Trei|1|3.00|1|0|0|0\r\nP|0|0\r\n");
    // What the killed run left: its record (a restart keeps it only past the payment)
    // and the receipt open on the printer.
    if (paid > 0) {
      WritePrintRecord(server, NewPrintRecord(server, bonuri + "bon1.txt", false));
    }
    ASSERT_EQ(OpenReceiptDirect(server, 1, 0), 0);
    ASSERT_EQ(SellFreeEx(server, "Unu", 1, 10, 1, 0, 0), 0);
    if (paid > 0) {
      ASSERT_EQ(SellFreeEx(server, "Doi", 1, 5, 1, 0, 0), 0);
      ASSERT_EQ(PaymentEx(server, 4, 0), 0);
    }
    if (paid == 15) {
      ASSERT_EQ(PaymentEx(server, 11, 1), 0);
    }

    // In the order of a directory listing: the bad file, another receipt, the file itself.
    for (const char* name : {"bon2.txt", "bon3.txt", "bon1.txt"}) ProcessNativeFile(server, bonuri + name, 0);

    vprinter::PrinterState state;
    ASSERT_TRUE(vprinter::LoadState(other / "vprinter", state));
    std::vector<vprinter::Document> receipts;
    int annulled = 0;
    for (const vprinter::Document& document : state.journal) {
      if (document.kind == "fiscal" && document.items.at(0).name == "Unu") receipts.push_back(document);
      if (document.kind == "annulled") ++annulled;
    }
    ASSERT_EQ(receipts.size(), 1u);
    EXPECT_EQ(receipts[0].Total(), 1500);
    ASSERT_EQ(receipts[0].payments.size(), 2u);
    EXPECT_EQ(receipts[0].payments[0].amount, 400);
    EXPECT_EQ(receipts[0].payments[1].type, 1);
    EXPECT_EQ(annulled, paid == 0 ? 1 : 0);
    EXPECT_THAT(NamesIn(bonuri), testing::UnorderedElementsAre("bad", "done"));
    EXPECT_THAT(other.Read("Raspuns" + Sep() + "bon3.txt"), testing::StartsWith("OK\r\n"));
    EXPECT_THAT(
        other.Read("Raspuns" + Sep() + "bon1.txt"),
        testing::StartsWith("OK\r\nnumber=" + std::to_string(100000 + receipts[0].receiptNumber).substr(1) + "\r\n"));
    EXPECT_THAT(other.Read("Raspuns" + Sep() + "bon2.txt"), testing::StartsWith("ERR\r\n"));
    EXPECT_FALSE(platform::FileExists(platform::PathOf(PrintJournalPath(server))));
  }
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
  EXPECT_THAT(NativeAnswer(), HasSubstr("bon=OK\r\n"));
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

// Every way a receipt reaches done ends with the same answers: printed at once, settled
// at the next start after a kill (closed on the printer, archived, or noted in the
// record), finished from its file after a kill in its payments. The printer's receipt
// number, journal counter and Z number differ, so any mix-up shows.
struct SettlementCase {
  const char* name;
  bool recovered;  // archived as "[stamp]bon1[NNNN].txt", else with the done marker
  // Brings the printer, the file and the record to where the case starts.
  void (*prepare)(Server& server, const std::string& path);
  // What runs then: processing the file or the settlement at start.
  bool settleAtStart;
};

class ArchivedReceiptAnswersTest : public NativeFileTest, public testing::WithParamInterface<SettlementCase> {
 public:
  static constexpr const char* kReceiptFile = "V|Unu|1|10.00|1|0|0|0\r\nP|0|4\r\nP|1|6\r\n";

  // Opened and sold, the first payment taken: where a kill in the payments leaves it.
  static void OpenAndPayFirst(Server& server) {
    ASSERT_EQ(OpenReceiptDirect(server, 1, 0), 0);
    ASSERT_EQ(SellFreeEx(server, "Unu", 1, 10, 1, 0, 0), 0);
    ASSERT_EQ(PaymentEx(server, 4, 0), 0);
  }
  // Printed and closed with the record made where the server makes it: before the
  // opening, or (recovering) when the finishing from the file begins.
  static void Close(Server& server, const std::string& path, bool recovering) {
    if (!recovering) WritePrintRecord(server, NewPrintRecord(server, path, false));
    OpenAndPayFirst(server);
    if (recovering) WritePrintRecord(server, NewPrintRecord(server, path, true));
    ASSERT_EQ(PaymentEx(server, 6, 1), 0);
    ASSERT_EQ(FinishReceipt(server), 0);
  }

 protected:
  ArchivedReceiptAnswersTest() {
    vprinter::PrinterState state = State();
    state.counter = 57;
    state.receiptNumber = 12;
    state.lastZ = 3;
    EXPECT_TRUE(vprinter::SaveState(printerFolder, state));
  }
};

TEST_P(ArchivedReceiptAnswersTest, AnswersNameThePrintedReceiptAndItsArchive) {
  const std::string path = Drop("bon1.txt", kReceiptFile);
  GetParam().prepare(server, path);
  if (HasFatalFailure()) return;

  if (GetParam().settleAtStart) {
    SettlePrintJournal(server);
  } else {
    Process("bon1.txt");
  }

  const std::vector<vprinter::Document> receipts = Documents("fiscal");
  ASSERT_EQ(receipts.size(), 1u);
  EXPECT_EQ(receipts[0].receiptNumber, 13);
  EXPECT_EQ(receipts[0].number, 58);
  EXPECT_EQ(receipts[0].Paid(), 1000);
  EXPECT_FALSE(State().open.has_value());
  EXPECT_TRUE(NamesIn(input) == std::vector<std::string>{"done"}) << testing::PrintToString(NamesIn(input));
  const std::string period = input + "done" + Sep() + "Z0004";
  const std::vector<std::string> done = NamesIn(period);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_THAT(done[0], MatchesRegex(GetParam().recovered
                                        ? "\\[[0-9]{14}\\]bon1\\[0013\\]\\.txt"
                                        : "\\[[0-9]{14}\\]bon1\\.txt\\[[0-9]{14}\\]\\[done\\]\\[0013\\]\\.txt"));
  EXPECT_EQ(NativeAnswer(), "[check]\r\nnumber=00013\r\nfisc=Z0004\r\nreceipt=0000058\r\nfile=" + period + Sep() +
                                done[0] + "\r\nbon=OK\r\n");
  EXPECT_EQ(ReceiptAnswer("bon1.txt"), "OK\r\nnumber=00013\r\nfisc=Z0004\r\nreceipt=0000058\r\n");
  EXPECT_FALSE(platform::FileExists(platform::PathOf(PrintJournalPath(server))));
}

INSTANTIATE_TEST_SUITE_P(EveryWayToDone, ArchivedReceiptAnswersTest,
                         testing::Values(SettlementCase{"Printed", false, [](Server&, const std::string&) {}, false},
                                         SettlementCase{"ClosedBeforeTheKill", false,
                                                        [](Server& server, const std::string& path) {
                                                          ArchivedReceiptAnswersTest::Close(server, path, false);
                                                        },
                                                        true},
                                         SettlementCase{"ArchivedBeforeTheRecordSaidSo", false,
                                                        [](Server& server, const std::string& path) {
                                                          ArchivedReceiptAnswersTest::Close(server, path, false);
                                                          MoveToDone(server, path);
                                                        },
                                                        true},
                                         SettlementCase{"ArchivedAndNoted", false,
                                                        [](Server& server, const std::string& path) {
                                                          ArchivedReceiptAnswersTest::Close(server, path, false);
                                                          NoteArchived(server, MoveToDone(server, path));
                                                        },
                                                        true},
                                         SettlementCase{"RecoveredAfterAKillInThePayments", true,
                                                        [](Server& server, const std::string&) {
                                                          ArchivedReceiptAnswersTest::OpenAndPayFirst(server);
                                                        },
                                                        false},
                                         SettlementCase{"RecoveredAndClosedBeforeTheKill", true,
                                                        [](Server& server, const std::string& path) {
                                                          ArchivedReceiptAnswersTest::Close(server, path, true);
                                                        },
                                                        true},
                                         SettlementCase{"RecoveredAndClosedFoundByTheNextScan", true,
                                                        [](Server& server, const std::string& path) {
                                                          ArchivedReceiptAnswersTest::Close(server, path, true);
                                                        },
                                                        false},
                                         SettlementCase{"RecoveredAndArchivedBeforeTheRecordSaidSo", true,
                                                        [](Server& server, const std::string& path) {
                                                          ArchivedReceiptAnswersTest::Close(server, path, true);
                                                          MoveRecoveredToDone(server, path);
                                                        },
                                                        true},
                                         SettlementCase{"RecoveredArchivedAndNoted", true,
                                                        [](Server& server, const std::string& path) {
                                                          ArchivedReceiptAnswersTest::Close(server, path, true);
                                                          NoteArchived(server, MoveRecoveredToDone(server, path));
                                                        },
                                                        true}),
                         [](const testing::TestParamInfo<SettlementCase>& info) { return info.param.name; });

// A cash movement from a command file whose document the printer made before the
// server died (at any step up to its answer) is archived and answered at the next
// start, never made a second time; one the printer never made is made then.
TEST_F(NativeFileTest, CashCommandIsMadeOnceAcrossAKill) {
  struct Case {
    const char* name;
    bool made;      // the printer made the cash-in before the kill
    bool archived;  // and the file was archived
  };
  std::size_t cashIns = 0;
  for (const Case& c :
       {Case{"recorded only", false, false}, Case{"made", true, false}, Case{"made and archived", true, true}}) {
    SCOPED_TRACE(c.name);
    platform::ForceDelete(platform::PathOf(folder / ("Raspuns" + Sep() + "cash.txt")));
    const std::string path = Drop("cash.txt", "+|25.50\r\n");
    PrintRecord record = NewPrintRecord(server, path, false);
    record.cashCommand = true;
    WritePrintRecord(server, record);
    if (c.made) {
      ASSERT_EQ(OfficialSumsEx(server, 1, 0, 25.5, ""), 0);
    }
    if (c.archived) NoteArchived(server, MoveToDone(server, path));

    SettlePrintJournal(server);
    if (platform::FileExists(platform::PathOf(path))) Process("cash.txt");

    EXPECT_EQ(Documents("cash-in").size(), ++cashIns);
    EXPECT_THAT(ReceiptAnswer("cash.txt"), testing::StartsWith("OK\r\n"));
    EXPECT_FALSE(platform::FileExists(platform::PathOf(path)));
    EXPECT_FALSE(platform::FileExists(platform::PathOf(PrintJournalPath(server))));
  }
}

// The record of a recovering receipt names a file archived earlier under the same name
// pattern but another receipt number: that one is not taken for it.
TEST_F(NativeFileTest, SettlementTakesOnlyTheArchiveWithTheClosedReceiptsNumber) {
  const std::string path = Drop("bon1.txt", "V|Unu|1|1.00|1|0|0|0\r\nP|0|1\r\n");
  folder.Write("Bonuri" + Sep() + "done" + Sep() + "Z0001" + Sep() + "[20240101000000]bon1[0000].txt", "old");
  ASSERT_EQ(OpenReceiptDirect(server, 1, 0), 0);
  ASSERT_EQ(SellFreeEx(server, "Unu", 1, 1, 1, 0, 0), 0);
  ASSERT_EQ(PaymentEx(server, 1, 0), 0);
  WritePrintRecord(server, NewPrintRecord(server, path, true));
  ASSERT_EQ(FinishReceipt(server), 0);
  const ArchivedFile archived = MoveRecoveredToDone(server, path);

  SettlePrintJournal(server);

  EXPECT_THAT(NativeAnswer(), HasSubstr("file=" + archived.path + "\r\nbon=OK\r\n"));
}

// The print record says whether the printer closed a receipt since it was made: only a
// closed fiscal receipt moves both the journal counter and the receipt number; an
// annulled one moves the counter alone.
TEST_F(NativeFileTest, OnlyAClosedReceiptCountsAsClosedSinceTheRecord) {
  struct Case {
    const char* name;
    void (*after)(Server& server);
    bool closed;
  };
  const Case cases[] = {
      {"nothing sent", [](Server&) {}, false},
      {"opened and sold",
       [](Server& server) {
         ASSERT_EQ(OpenReceiptDirect(server, 1, 0), 0);
         ASSERT_EQ(SellFreeEx(server, "Unu", 1, 1, 1, 0, 0), 0);
       },
       false},
      {"annulled",
       [](Server& server) {
         ASSERT_EQ(OpenReceiptDirect(server, 1, 0), 0);
         ASSERT_EQ(SellFreeEx(server, "Unu", 1, 1, 1, 0, 0), 0);
         ASSERT_EQ(Terminatebon(server, 0), 0);
       },
       false},
      {"closed",
       [](Server& server) {
         ASSERT_EQ(OpenReceiptDirect(server, 1, 0), 0);
         ASSERT_EQ(SellFreeEx(server, "Unu", 1, 1, 1, 0, 0), 0);
         ASSERT_EQ(FinishReceipt(server), 0);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PrintRecord record = NewPrintRecord(server, input + "bon1.txt", false);
    c.after(server);
    EXPECT_EQ(ReceiptClosedSince(server, record), c.closed);
    if (State().open.has_value()) Terminatebon(server, 0);
  }
  EXPECT_EQ(Documents("annulled").size(), 2u);  // the annulled case and the one left open
}

// Wraps the printer and notes the print record as it stands at every call made to it.
class RecordWatchingPrinter : public platform::Dispatch {
 public:
  RecordWatchingPrinter(std::shared_ptr<platform::Dispatch> printer, std::string recordPath)
      : printer_(std::move(printer)), recordPath_(std::move(recordPath)) {}
  bool Invoke(const std::string& member, platform::InvokeKind kind, std::vector<platform::Variant>& arguments,
              platform::Variant& result, std::string& error) override {
    std::string record;
    if (platform::ReadWholeFile(platform::PathOf(recordPath_), record)) seen.push_back(record);
    return printer_->Invoke(member, kind, arguments, result, error);
  }
  std::vector<std::string> seen;

 private:
  std::shared_ptr<platform::Dispatch> printer_;
  std::string recordPath_;
};

// From the move to done until the answers are written the record names the archived
// file: a server killed in between answers it at the next start from the record.
TEST_F(NativeFileTest, RecordNamesTheArchivedFileWhileTheAnswersAreDue) {
  const struct {
    const char* name;
    bool halfPaidBefore;  // a receipt left in its payments: finished from the file
  } cases[] = {{"printed", false}, {"recovered", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = std::string(c.name) + ".txt";
    Drop(name, "V|Unu|1|10.00|1|0|0|0\r\nP|0|4\r\nP|1|6\r\n");
    if (c.halfPaidBefore) {
      ASSERT_EQ(OpenReceiptDirect(server, 1, 0), 0);
      ASSERT_EQ(SellFreeEx(server, "Unu", 1, 10, 1, 0, 0), 0);
      ASSERT_EQ(PaymentEx(server, 4, 0), 0);
    }
    auto watching = std::make_shared<RecordWatchingPrinter>(server.device.object, PrintJournalPath(server));
    server.device.object = watching;

    Process(name);

    server.device.object = vprinter::CreateZekaFP(printerFolder);
    std::string archived;
    for (const std::string& entry : In("done"))
      if (entry.find(c.name) != std::string::npos) archived = input + "done" + Sep() + "Z0001" + Sep() + entry;
    ASSERT_FALSE(archived.empty());
    EXPECT_THAT(watching->seen, testing::Contains(HasSubstr("\r\narchived=" + archived + "\r\nfisc=Z0001\r\n")));
    EXPECT_THAT(NativeAnswer(), HasSubstr("file=" + archived + "\r\n"));
    EXPECT_FALSE(platform::FileExists(platform::PathOf(PrintJournalPath(server))));
  }
}

// Stands in for a server killed hard: the N-th call to the printer (counted from 0)
// never reaches it and nothing after it runs.
struct KilledAtCall {};
class KillingPrinter : public platform::Dispatch {
 public:
  KillingPrinter(std::shared_ptr<platform::Dispatch> printer, int killAt)
      : printer_(std::move(printer)), callsLeft_(killAt) {}
  bool Invoke(const std::string& member, platform::InvokeKind kind, std::vector<platform::Variant>& arguments,
              platform::Variant& result, std::string& error) override {
    if (callsLeft_-- == 0) throw KilledAtCall{};
    return printer_->Invoke(member, kind, arguments, result, error);
  }

 private:
  std::shared_ptr<platform::Dispatch> printer_;
  int callsLeft_;
};

// One working folder with its printer (journal counter 57, receipt number 12, Z 3) and
// an input folder; each Server built on it is one run of the server.
struct KillSite {
  KillSite() {
    platform::MakeDirectory(platform::PathOf(input));
    platform::MakeDirectory(platform::PathOf(folder / "Raspuns"));
    vprinter::PrinterState state;
    state.counter = 57;
    state.receiptNumber = 12;
    state.lastZ = 3;
    EXPECT_TRUE(vprinter::SaveState(printerFolder, state));
  }
  std::unique_ptr<Server> Run() {
    auto server = std::make_unique<Server>(clock, ui, folder.text());
    server->device.object = vprinter::CreateZekaFP(printerFolder);
    server->device.fiscalized = 1;
    server->device.decimalSeparator = ".";
    Settings& settings = server->settings;
    settings.LINEWIDTH = 30;
    settings.MSGTIMEOUT = 5000;
    settings.SERVERDIR = input;
    settings.SERVERRASPUNS = folder / "raspuns.txt";
    settings.RASPUNSFOLDER = folder / "Raspuns";
    settings.RASPUNSFILETYPE = "txt";
    return server;
  }
  std::vector<vprinter::Document> Documents(const std::string& kind) const {
    vprinter::PrinterState state;
    EXPECT_TRUE(vprinter::LoadState(printerFolder, state));
    std::vector<vprinter::Document> found;
    for (const vprinter::Document& document : state.journal)
      if (document.kind == kind) found.push_back(document);
    return found;
  }
  std::int64_t LastCounter() const {
    vprinter::PrinterState state;
    EXPECT_TRUE(vprinter::LoadState(printerFolder, state));
    return state.counter;
  }

  testing_support::TestFolder folder;
  platform::TestClock clock;
  testing_support::ScriptedOperator ui;
  const std::string printerFolder = folder / "vprinter";
  const std::string input = folder / "Bonuri" + Sep();
};

std::string Padded(std::int64_t value, std::size_t width) {
  std::string text = std::to_string(value);
  return std::string(text.size() < width ? width - text.size() : 0, '0').append(text);
}

struct KilledFileCase {
  const char* name;
  const char* lines;
  const char* kind;     // where the file ends: done, error or bad
  const char* errText;  // for a rejected file
};

class KilledAtEveryCallTest : public testing::TestWithParam<KilledFileCase> {};

// The server killed at each of its printer calls in turn, then started again (the
// settlement at start, then the file processed if it is still there): every kill
// point ends with the file archived once where it belongs, at most one fiscal
// receipt, no record left, and both answers naming the printer's numbers.
TEST_P(KilledAtEveryCallTest, EveryKillPointEndsArchivedOnceAndAnswered) {
  const KilledFileCase& c = GetParam();
  bool ranToItsEnd = false;
  for (int killAt = 0; !ranToItsEnd && killAt < 200; ++killAt) {
    SCOPED_TRACE("killed at printer call " + std::to_string(killAt));
    KillSite site;
    site.folder.Write("Bonuri" + Sep() + "bon1.txt", c.lines);
    {
      std::unique_ptr<Server> killed = site.Run();
      killed->device.object = std::make_shared<KillingPrinter>(killed->device.object, killAt);
      try {
        ProcessNativeFile(*killed, site.input + "bon1.txt", 0);
        ranToItsEnd = true;
      } catch (const KilledAtCall&) {
      }
    }
    std::unique_ptr<Server> again = site.Run();
    SettlePrintJournal(*again);
    if (platform::FileExists(platform::PathOf(site.input + "bon1.txt")))
      ProcessNativeFile(*again, site.input + "bon1.txt", 0);

    EXPECT_THAT(NamesIn(site.input), ElementsAre(c.kind)) << site.folder.Read("log.log");
    const std::string period = site.input + c.kind + Sep() + "Z0004";
    const std::vector<std::string> archived = NamesIn(period);
    ASSERT_EQ(archived.size(), 1u);
    EXPECT_FALSE(platform::FileExists(platform::PathOf(site.folder / "Bonuri.tiparire")));
    EXPECT_FALSE(platform::FileExists(platform::PathOf(site.folder / "Bonuri.tiparire.respins")));
    const std::vector<vprinter::Document> receipts = site.Documents("fiscal");
    const bool ok = std::string(c.kind) == "done";
    ASSERT_EQ(receipts.size(), ok ? 1u : 0u);
    const std::string number = Padded(ok ? receipts[0].receiptNumber : 12, 5);
    const std::string counter = Padded(ok ? receipts[0].number : site.LastCounter(), 7);
    EXPECT_EQ(site.folder.Read("raspuns.txt"), "[check]\r\nnumber=" + number + "\r\nfisc=Z0004\r\nreceipt=" + counter +
                                                   "\r\nfile=" + period + Sep() + archived[0] +
                                                   "\r\nbon=" + (ok ? "OK" : "EROARE") + "\r\n");
    EXPECT_EQ(site.folder.Read("Raspuns" + Sep() + "bon1.txt"),
              std::string(ok ? "OK" : "ERR") + "\r\nnumber=" + number + "\r\nfisc=Z0004\r\nreceipt=" + counter +
                  "\r\n" + (ok ? "" : std::string("err=") + c.errText + "\r\n"));
  }
  EXPECT_TRUE(ranToItsEnd);
}

INSTANTIATE_TEST_SUITE_P(
    NativeFile, KilledAtEveryCallTest,
    testing::Values(KilledFileCase{"Printed", "V|Unu|1|10.00|1|0|0|0\r\nP|1|4\r\nP|0|0\r\n", "done", ""},
                    KilledFileCase{"RefusedByThePrinter", "V|Produs|6|10.00|1|0|0|0\r\nP|0|0\r\n", "error",
                                   "Grupa TVA neprogramata (eroare 19, V|Produs |6|10.00|1|0|0|0)"},
                    KilledFileCase{"FailingTheCheck", "V|Apa|1|-5.00|1|0|0|0\r\nP|0|0\r\n", "bad",
                                   "Format fisier gresit - linia 1: pret -5.00 in afara limitelor"}),
    [](const testing::TestParamInfo<KilledFileCase>& info) { return info.param.name; });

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
