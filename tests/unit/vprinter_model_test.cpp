// The virtual fiscal printer through its automation members, as the server uses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/utf8.h"
#include "support/json_strings.h"
#include "support/test_folder.h"
#include "vprinter/errors.h"
#include "vprinter/faults.h"
#include "vprinter/journal_format.h"
#include "vprinter/printer.h"
#include "vprinter/state_file.h"
#include "vprinter/zekafp.h"

namespace {

using platform::Variant;
using namespace vprinter;

// Sends non-zero values in -128..127 as Int8 and everything else as Int32: 5 goes as Int8, while 0
// and 200 go as Int32. The printer has to accept both widths.
Variant I(std::int64_t value) {
  return Variant::Int(value, value >= -128 && value <= 127 && value ? Variant::Type::Int8 : Variant::Type::Int32);
}
Variant D(double value) { return Variant::Real(value); }
Variant S(const std::string& text) { return Variant::Str(text); }

class VirtualPrinterTest : public ::testing::Test {
 protected:
  // Every member is invoked with the Get kind, whether it is a property or a method. A failed
  // Invoke is reported, but the empty result is still returned.
  Variant Call(const std::string& member, std::vector<Variant> args = {}) {
    Variant result;
    std::string error;
    EXPECT_TRUE(printer->Invoke(member, platform::InvokeKind::Get, args, result, error)) << member << ": " << error;
    return result;
  }
  // Calls a member and gives the printer's error code afterwards.
  int Do(const std::string& member, std::vector<Variant> args = {}) {
    Call(member, std::move(args));
    // The code is read with a separate Invoke on errorCode, right after the member call.
    return Code();
  }
  int Code() { return static_cast<int>(Call("errorCode").integer); }
  // Sends a raw command and returns only the answer text; the error code is read separately with
  // Code.
  std::string Raw(const std::string& command) { return Call("SendCommandDirect", {S(command)}).text; }
  Variant Field(const std::string& member, const std::string& field) {
    Variant object = Call(member);
    Variant value;
    std::vector<Variant> none;
    std::string error;
    // When the member returns no object, as when the printer is offline, value stays Empty, so
    // fields read as 0 or empty text.
    if (object.object) object.object->Invoke(field, platform::InvokeKind::Get, none, value, error);
    return value;
  }
  std::int64_t Info(const std::string& field) { return Field("GetCurrentBonInfo", field).integer; }
  // The status bytes are the fields ST0 to ST5 of the status object.
  int Status(int byte) { return static_cast<int>(Field("GetStatus", "ST" + std::to_string(byte)).integer); }
  void Open() {
    // The same raw open command as OpenCommand. Its second field is the password, which
    // LongPasswordWholeOrCutToFour varies.
    Raw("01;0000;0;0;1");
    ASSERT_EQ(Code(), kOk);
  }
  void OpenAndSell(const std::string& price) {
    Open();
    // The name carries its unit after a backtick: "Apa`BUC" is journalled as name Apa and unit
    // BUC.
    ASSERT_EQ(Do("SellFreeEx", {S("Apa`BUC"), I(1), S(price), S("1.000"), S("0.00"), I(0)}), kOk);
  }
  PrinterState State() {
    PrinterState state;
    // Reads the state file directly, not through the printer object, so the tests see exactly what
    // was saved.
    EXPECT_TRUE(LoadState(stateFolder, state));
    return state;
  }
  void SetFaults(const Faults& faults) { ASSERT_TRUE(SaveFaults(stateFolder, faults)); }

  testing_support::TestFolder folder;
  std::string stateFolder = folder / "vprinter";
  // Members are built in declaration order, so stateFolder exists before the printer is created on
  // it.
  std::shared_ptr<platform::Dispatch> printer = CreateZekaFP(stateFolder);
};

// member is invoked with args, and code is the errorCode expected right after the call.
struct Step {
  const char* member;
  std::vector<Variant> args;
  int code;
};

struct LifecycleCase {
  const char* name;
  std::vector<Step> steps;
};

class ReceiptLifecycleTest : public VirtualPrinterTest, public ::testing::WithParamInterface<LifecycleCase> {};

// Builds the SellFreeEx arguments: name with unit, VAT group, price and quantity as text, then
// "0.00" and 0.
std::vector<Variant> Sale(const std::string& price, const std::string& qty = "1.000", int vat = 1) {
  return {S("Paine`BUC"), I(vat), S(price), S(qty), S("0.00"), I(0)};
}
// The arguments are the amount, the payment type, two zeros and the rest flag. With rest 1 the
// call pays what is still due, as the lifecycle cases do with an amount of 0.0.
std::vector<Variant> Pay(const std::string& amount, int type, int rest = 0) {
  return {S(amount), I(type), I(0), I(0), I(rest)};
}
std::vector<Variant> OpenCommand() { return {S("01;0000;0;0;1")}; }

TEST_P(ReceiptLifecycleTest, EachStepGivesItsCode) {
  int index = 0;
  for (const Step& step : GetParam().steps) {
    // EXPECT does not stop the loop, so every step runs even after a mismatch. Each later code
    // depends on the state the earlier steps left.
    EXPECT_EQ(Do(step.member, step.args), step.code) << "step " << index << " " << step.member;
    ++index;
  }
}

// Each case starts on a fresh printer. In VoidWithinSales all 2.000 sold at 2.50 are voided, so
// even 0.01 more exceeds the sales. In PartialPaymentBlocksAnnulAndClose, 4.00 of 10.00 starts
// payment, which refuses annulling, further sales and a close. A 0.0 amount with rest 1 then pays
// the 6.00 left, and the close goes through. CloseByRawCommandPaysRest closes with "8" without any
// payment, and a second "8" finds no receipt.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReceiptLifecycleTest,
    ::testing::Values(
        LifecycleCase{"SaleNeedsOpenReceipt", {{"SellFreeEx", Sale("1.00"), kNoFiscalReceipt}}},
        LifecycleCase{"WrongPassword", {{"SendCommandDirect", {S("01;9999;0;0;1")}, kWrongPassword}}},
        LifecycleCase{
            "SecondOpenRefused",
            {{"SendCommandDirect", OpenCommand(), kOk}, {"SendCommandDirect", OpenCommand(), kReceiptAlreadyOpen}}},
        LifecycleCase{"VoidWithinSales",
                      {{"SendCommandDirect", OpenCommand(), kOk},
                       {"SellFreeEx", Sale("2.50", "2.000"), kOk},
                       {"Storno", {S("Paine`BUC"), I(1), S("2.50"), S("2.000")}, kOk},
                       {"Storno", {S("Paine`BUC"), I(1), S("0.01"), S("1.000")}, kVoidExceedsSales}}},
        LifecycleCase{"VoidInOtherGroupRefused",
                      {{"SendCommandDirect", OpenCommand(), kOk},
                       {"SellFreeEx", Sale("5.00"), kOk},
                       {"Storno", {S("Paine`BUC"), I(2), S("1.00"), S("1.000")}, kVoidExceedsSales}}},
        LifecycleCase{"DepartmentVoidTakesNegativePrice",
                      {{"SendCommandDirect", OpenCommand(), kOk},
                       {"SellDepartmentEx2", {S("Lapte"), I(3), S("4.00"), S("1.000"), S("0.00"), I(0), I(2)}, kOk},
                       {"StornoDepartmentEx3", {S("Lapte"), I(3), S("-4.00"), S("1.000"), I(2)}, kOk}}},
        LifecycleCase{"NegativeSaleRefused",
                      {{"SendCommandDirect", OpenCommand(), kOk},
                       {"SellFreeEx", {S("X"), I(1), S("0.00"), S("1.000"), S("-1.00"), I(1)}, kNegativeAmount}}},
        LifecycleCase{
            "DisabledVatGroup",
            {{"SendCommandDirect", OpenCommand(), kOk}, {"SellFreeEx", Sale("1.00", "1.000", 6), kVatGroupDisabled}}},
        LifecycleCase{"AnnulBeforePayment",
                      {{"SendCommandDirect", OpenCommand(), kOk},
                       {"SellFreeEx", Sale("3.00"), kOk},
                       {"Terminatebon", {I(0)}, kOk},
                       {"Terminatebon", {I(0)}, kNoFiscalReceipt}}},
        LifecycleCase{"PartialPaymentBlocksAnnulAndClose",
                      {{"SendCommandDirect", OpenCommand(), kOk},
                       {"SellFreeEx", Sale("10.00"), kOk},
                       {"PaymentEx", Pay("4.00", 0), kOk},
                       {"Terminatebon", {I(0)}, kPaymentStarted},
                       {"SellFreeEx", Sale("1.00"), kPaymentStarted},
                       {"Terminatebon", {I(1)}, kNotFullyPaid},
                       {"PaymentEx", {D(0.0), I(1), I(0), I(0), I(1)}, kOk},
                       {"Terminatebon", {I(1)}, kOk}}},
        LifecycleCase{"PaymentOnPaidReceiptIs114",
                      {{"SendCommandDirect", OpenCommand(), kOk},
                       {"SellFreeEx", Sale("10.47"), kOk},
                       {"PaymentEx", Pay("20.00", 0), kOk},
                       {"PaymentEx", Pay("1.00", 1), kAlreadyPaid},
                       {"PaymentEx", {D(0.0), I(0), I(0), I(0), I(1)}, kAlreadyPaid}}},
        LifecycleCase{"CardCannotOverpay",
                      {{"SendCommandDirect", OpenCommand(), kOk},
                       {"SellFreeEx", Sale("10.47"), kOk},
                       {"PaymentEx", Pay("11.47", 1), kPaymentExceedsDue}}},
        LifecycleCase{"PaymentNeedsSales",
                      {{"SendCommandDirect", OpenCommand(), kOk}, {"PaymentEx", Pay("1.00", 0), kNoSales}}},
        LifecycleCase{"CloseByRawCommandPaysRest",
                      {{"SendCommandDirect", OpenCommand(), kOk},
                       {"SellFreeEx", Sale("7.00"), kOk},
                       {"SendCommandDirect", {S("8")}, kOk},
                       {"SendCommandDirect", {S("8")}, kNoFiscalReceipt}}},
        LifecycleCase{"NonFiscalReceipt",
                      {{"SendCommandDirect", {S(".1;0000")}, kOk},
                       {"PrintText", {S("Multumim"), I(0)}, kOk},
                       {"SendCommandDirect", {S("QR;0;https://a.ro/x;y")}, kOk},
                       {"SellFreeEx", Sale("1.00"), kNoFiscalReceipt},
                       {"SendCommandDirect", {S("/")}, kOk},
                       {"SendCommandDirect", {S("/")}, kNoNonFiscalReceipt}}},
        LifecycleCase{"CashOutLimitedToDrawer",
                      {{"OfficialSumsEx", {I(1), S("0000"), I(0), S("50.00"), S("")}, kOk},
                       {"OfficialSumsEx", {I(1), S("0000"), I(0), S("-50.01"), S("")}, kNotEnoughCash},
                       {"OfficialSumsEx", {I(1), S("0000"), I(0), S("-50.00"), S("")}, kOk}}},
        LifecycleCase{"LongPasswordWholeOrCutToFour",
                      {{"SetOperatorUserPass", {I(1), S("Ana"), S("123456")}, kOk},
                       {"OfficialSumsEx", {I(1), S("123456"), I(0), S("5.00"), S("")}, kOk},
                       {"SendCommandDirect", {S("01;0000;0;0;1")}, kWrongPassword},
                       {"SendCommandDirect", {S("01;1234;0;0;1")}, kOk}}},
        LifecycleCase{"UnknownRawCommand", {{"SendCommandDirect", {S("zz")}, kUnknownCommand}}}),
    [](const ::testing::TestParamInfo<LifecycleCase>& info) { return std::string(info.param.name); });

TEST_F(VirtualPrinterTest, SubtotalAdjustmentsChangeTheAmountDue) {
  OpenAndSell("10.00");
  // With a third argument of 1 the value is a percent, so -10.00 of 10.00 leaves 9.00. With 0 it
  // is an amount, and +0.50 then gives 9.50.
  EXPECT_DOUBLE_EQ(Call("CalcIntermediateSum2", {I(1), I(0), I(1), S("-10.00"), I(1)}).real, 9.00);
  EXPECT_DOUBLE_EQ(Call("CalcIntermediateSum2", {I(1), I(0), I(0), D(0.50), I(1)}).real, 9.50);
  // -20.00 would make the due amount -1.00. That result comes back, but with kNegativeAmount, and
  // the next call shows the total still at 9.50.
  EXPECT_DOUBLE_EQ(Call("CalcIntermediateSum2", {I(1), I(0), I(0), D(-20.00), I(1)}).real, -1.0);
  EXPECT_EQ(Code(), kNegativeAmount);
  EXPECT_DOUBLE_EQ(Call("CalcIntermediateSum2", {I(0), I(0), I(0), I(0), I(0)}).real, 9.50);
  // The due amount is answered as ten characters with two decimals, zero-padded on the left.
  EXPECT_EQ(Raw("30;0"), "0000009.50");
}

TEST_F(VirtualPrinterTest, PercentAdjustmentOfASaleIsRoundedToCents) {
  Open();
  ASSERT_EQ(Do("SellFreeEx", {S("Apa"), I(2), S("10.00"), S("2.000"), S("-99.99"), I(0)}), kOk);
  // -99.99 percent of 2 × 10.00 is 19.998, which rounds to 20.00, so nothing is left due.
  EXPECT_EQ(Raw("30;0"), "0000000.00");
  ASSERT_EQ(Do("SellFreeEx", {S("Paine"), I(1), D(3.33), D(3.0), D(-10.0), I(0)}), kOk);
  EXPECT_EQ(Raw("30;0"), "0000008.99");  // 9.99 − 1.00 (0.999 rounded)
}

TEST_F(VirtualPrinterTest, ClosedReceiptAdvancesCountersAndGoesIntoJournalAndRegisters) {
  OpenAndSell("12.50");
  EXPECT_EQ(Info("purchases"), 1);
  ASSERT_EQ(Do("PaymentEx", Pay("20.00", 0)), kOk);
  // Paying 20.00 against 12.50 both starts and completes the payment.
  EXPECT_EQ(Info("paystarted"), 1);
  EXPECT_EQ(Info("paid"), 1);
  ASSERT_EQ(Do("Terminatebon", {I(1)}), kOk);

  EXPECT_EQ(Call("GetBonNumber").integer, 1);
  EXPECT_EQ(Raw("q"), "0;1;1;0");
  // All three flags go back to 0 once the receipt is closed.
  EXPECT_EQ(Info("paystarted") + Info("paid") + Info("powerDown"), 0);
  PrinterState state = State();
  ASSERT_EQ(state.journal.size(), 1u);
  const Document& doc = state.journal[0];
  EXPECT_EQ(doc.kind, "fiscal");
  EXPECT_EQ(doc.receiptNumber, 1);
  EXPECT_EQ(doc.zPeriod, 1);
  ASSERT_EQ(doc.items.size(), 1u);
  EXPECT_EQ(doc.items[0].name, "Apa");
  EXPECT_EQ(doc.items[0].unit, "BUC");
  // Amounts are kept in cents, so 12.50 is 1250.
  EXPECT_EQ(doc.items[0].value, 1250);
  EXPECT_EQ(state.day.vat[0], 1250);
  EXPECT_EQ(state.day.payments[0], 1250);  // 20.00 paid, 7.50 change
  EXPECT_DOUBLE_EQ(Field("GetDailyOfficialIncomes", "paytype0sum").real, 12.50);
  // Bit 3 of status byte 1 tells whether the daily report is non-zero; ZReportClosesTheDay checks
  // that it clears.
  EXPECT_EQ(Status(1) & (1 << 3), 1 << 3);  // non-zero daily report
}

TEST_F(VirtualPrinterTest, ZReportClosesTheDay) {
  OpenAndSell("5.00");
  // "8" closes the open receipt and pays the rest, so the Z report has one receipt to count.
  ASSERT_EQ(Do("SendCommandDirect", {S("8")}), kOk);
  ASSERT_EQ(Do("SendCommandDirect", {S("|X")}), kOk);
  ASSERT_EQ(Do("SendCommandDirect", {S("|Z")}), kOk);

  EXPECT_EQ(Field("GetDailyReport", "counter").integer, 1);
  // After the Z, the receipt number starts again from 0.
  EXPECT_EQ(Call("GetBonNumber").integer, 0);
  EXPECT_EQ(Status(1) & (1 << 3), 0);
  EXPECT_DOUBLE_EQ(Field("GetDailyOfficialIncomes", "paytype0sum").real, 0.0);
  PrinterState state = State();
  ASSERT_EQ(state.fiscalMemory.size(), 1u);
  EXPECT_EQ(state.fiscalMemory[0].number, 1);
  // The Z record keeps the day's VAT totals in cents: the 5.00 sale becomes 500.
  EXPECT_EQ(state.fiscalMemory[0].vat[0], 500);
  EXPECT_EQ(state.fiscalMemory[0].receipts, 1);
  EXPECT_EQ(state.journal.back().kind, "z-report");
  EXPECT_EQ(Raw("q"), "0;3;0;1");
  double today = Call("GetDateTime").real;
  // GetFirstZ and GetLastZ take today's date as GetDateTime reports it, and both find Z number 1.
  EXPECT_EQ(Call("GetFirstZ", {D(today)}).integer, 1);
  EXPECT_EQ(Call("GetLastZ", {D(today)}).integer, 1);

  OpenAndSell("1.00");
  ASSERT_EQ(Do("SendCommandDirect", {S("8")}), kOk);
  // The first receipt after the Z belongs to period 2.
  EXPECT_EQ(State().journal.back().zPeriod, 2);
}

TEST_F(VirtualPrinterTest, StateSurvivesANewObjectOnTheSameFolder) {
  OpenAndSell("4.20");
  ASSERT_EQ(Do("PaymentEx", Pay("1.00", 1)), kOk);
  // A new object on the same folder reads the saved state. The sale and the started payment are
  // still there, 4.20 − 1.00 leaves 3.20 due, and annulling is still refused.
  printer = CreateZekaFP(stateFolder);
  EXPECT_EQ(Info("purchases"), 1);
  EXPECT_EQ(Info("paystarted"), 1);
  EXPECT_EQ(Raw("30;0"), "0000003.20");
  EXPECT_EQ(Do("Terminatebon", {I(0)}), kPaymentStarted);
}

// The printer keeps its state between calls; a state another writer put in its place
// (here of the same size, a moment later) is read at the next call all the same.
TEST_F(VirtualPrinterTest, AStateReplacedByAnotherWriterIsSeenAtTheNextCall) {
  OpenAndSell("2.00");
  PrinterState state = State();
  state.factoryNumber = "ZK999999";
  ASSERT_EQ(SerializeState(state).size(), SerializeState(State()).size());
  ASSERT_TRUE(SaveState(stateFolder, state));
  // The very next call returns the replaced number, so the printer reads the file again even
  // though its size did not change.
  EXPECT_EQ(Call("GetFactoryNumber").text, "ZK999999");
  // What the printer writes next builds on the other writer's state.
  ASSERT_EQ(Do("SellFreeEx", {S("Lapte`BUC"), I(1), S("5.00"), S("1.000"), S("0.00"), I(0)}), kOk);
  EXPECT_EQ(State().factoryNumber, "ZK999999");
  // purchases goes from 1 to 2 because the new sale was added to the open receipt of the replaced
  // state.
  EXPECT_EQ(Info("purchases"), 2);
  // A state file taken away gives a fresh printer, as at the first start.
  std::filesystem::remove(std::filesystem::path(stateFolder) / "state.txt");
  // Without a state file, purchases is 0 and the factory number is back to its first-start value.
  EXPECT_EQ(Info("purchases"), 0);
  EXPECT_EQ(Call("GetFactoryNumber").text, "ZK100001");
}

// A save serializes only the journal's new documents; the file still holds the whole
// state, also after another writer left a shorter, different journal.
TEST_F(VirtualPrinterTest, TheStateFileHoldsTheWholeStateAfterEveryWrite) {
  // Sells, pays the full price with type 0 and closes, which adds one journal document.
  auto sellAndClose = [&](const std::string& price) {
    OpenAndSell(price);
    ASSERT_EQ(Do("PaymentEx", Pay(price, 0)), kOk);
    ASSERT_EQ(Do("Terminatebon", {I(1)}), kOk);
  };
  // The file counts as whole when it reads, parses, and serializes back to exactly the same text.
  auto fileIsWhole = [&] {
    std::string text;
    PrinterState parsed;
    EXPECT_TRUE(ReadWholeFile(std::filesystem::path(stateFolder) / "state.txt", text));
    EXPECT_TRUE(ParseState(text, parsed));
    EXPECT_EQ(text, SerializeState(parsed));
    return parsed;
  };
  sellAndClose("2.00");
  sellAndClose("3.00");
  EXPECT_EQ(fileIsWhole().journal.size(), 2u);
  PrinterState other = State();
  // The other writer's journal drops the first document and marks the one that is left, so it
  // holds a single document.
  other.journal.erase(other.journal.begin());
  other.journal.front().lines.push_back("RETIPARIT");
  ASSERT_TRUE(SaveState(stateFolder, other));
  sellAndClose("4.00");
  const PrinterState parsed = fileIsWhole();
  // After the next sale the file holds that marked document plus the new receipt, 2 documents
  // rather than 3, so the save builds on the other writer's journal.
  ASSERT_EQ(parsed.journal.size(), 2u);
  EXPECT_EQ(parsed.journal.front().lines.back(), "RETIPARIT");
  // The price is in cents: 4.00 is 400.
  EXPECT_EQ(parsed.journal.back().items.front().price, 400);
}

TEST_F(VirtualPrinterTest, WritesLeaveNoTemporaryFilesAndIgnoreACutOne) {
  OpenAndSell("2.00");
  // A cut temporary file next to the state file, in the state a writer stopped in mid-write leaves
  // one.
  std::ofstream(std::filesystem::path(stateFolder) / "state.txt.123.tmp") << "vprinter-state\t1\ncounter\t";
  for (const auto& entry : std::filesystem::directory_iterator(stateFolder)) {
    if (entry.path().filename() != "state.txt.123.tmp") {
      // Apart from that file, the sale's save left no temporary file behind.
      EXPECT_NE(entry.path().extension(), ".tmp");
    }
  }
  // The cut file is not read: the state still shows exactly the one sale.
  EXPECT_EQ(Info("purchases"), 1);
  // A write removes what a killed writer left, once it is clearly no write in progress.
  std::filesystem::last_write_time(std::filesystem::path(stateFolder) / "state.txt.123.tmp",
                                   std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
  // Now five minutes old, the cut file is removed by this write.
  ASSERT_EQ(Do("SendCommandDirect", {S("8")}), kOk);
  for (const auto& entry : std::filesystem::directory_iterator(stateFolder)) {
    EXPECT_NE(entry.path().extension(), ".tmp");
  }
}

TEST_F(VirtualPrinterTest, ACutStateFileIsNeverReadAsAWholeOne) {
  OpenAndSell("2.00");
  std::string text;
  ASSERT_TRUE(ReadWholeFile(std::filesystem::path(stateFolder) / "state.txt", text));
  PrinterState parsed;
  EXPECT_TRUE(ParseState(text, parsed));
  // Dropping only the last five bytes already makes the parse fail, so the end of the file is
  // checked.
  EXPECT_FALSE(ParseState(text.substr(0, text.size() - 5), parsed));
  std::ofstream(std::filesystem::path(stateFolder) / "state.txt", std::ios::trunc) << text.substr(0, text.size() / 2);
  // With half the file in place, the printer gives no answer rather than working from part of a
  // state.
  EXPECT_EQ(Call("GetFactoryNumber").text, "");
  EXPECT_EQ(Code(), kNoAnswer);
}

TEST_F(VirtualPrinterTest, SerializationKeepsEverything) {
  OpenAndSell("3.00");
  // The text holds a tab, a backslash and a newline, all of which must survive serialization.
  Do("PrintText", {S("tab\there\\ and\nnew line"), I(0)});
  PrinterState state = State();
  PrinterState again;
  ASSERT_TRUE(ParseState(SerializeState(state), again));
  EXPECT_EQ(SerializeState(again), SerializeState(state));
  // open is the receipt still open, which is where PrintText put the line.
  EXPECT_EQ(again.open->lines.back(), "tab\there\\ and\nnew line");
}

TEST_F(VirtualPrinterTest, OfflinePrinterAnswersNothing) {
  Faults faults;
  faults.offline = true;
  SetFaults(faults);
  EXPECT_EQ(Call("GetFactoryNumber").text, "");
  EXPECT_EQ(Code(), kNoAnswer);
  // An offline printer returns no status object at all.
  EXPECT_EQ(Call("GetStatus").object, nullptr);
  // GetErrorString still answers while the printer is offline, so the error can be explained.
  EXPECT_FALSE(Call("GetErrorString", {I(kNoAnswer), I(0)}).text.empty());
  SetFaults(Faults());
  // Saving empty faults brings the answers back without a new object.
  EXPECT_EQ(Call("GetFactoryNumber").text, "ZK100001");
  EXPECT_EQ(Code(), kOk);
}

TEST_F(VirtualPrinterTest, PaperOutStopsPrintingAndShowsInStatus) {
  Open();
  Faults faults;
  faults.paperOut = true;
  SetFaults(faults);
  EXPECT_EQ(Do("SellFreeEx", Sale("1.00")), kNoPaper);
  // Bit 0 of status byte 1 follows the paper-out fault, on and then off again.
  EXPECT_EQ(Status(1) & 1, 1);
  SetFaults(Faults());
  EXPECT_EQ(Do("SellFreeEx", Sale("1.00")), kOk);
  EXPECT_EQ(Status(1) & 1, 0);
}

TEST_F(VirtualPrinterTest, PowerCutLeavesTheReceiptOpenWithItsFlag) {
  OpenAndSell("6.00");
  Faults faults;
  // powerCutAfter 1 lets one more call through: the first payment succeeds and the second gets no
  // answer.
  faults.powerCutAfter = 1;
  SetFaults(faults);
  EXPECT_EQ(Do("PaymentEx", Pay("2.00", 0)), kOk);
  EXPECT_EQ(Do("PaymentEx", Pay("2.00", 0)), kNoAnswer);
  // The weights 1, 2 and 4 make the sum spell out the flags: 5 means paystarted and powerDown are
  // set and paid is clear.
  EXPECT_EQ(Info("paystarted") + 2 * Info("paid") + 4 * Info("powerDown"), 5);
  // Bit 1 of status byte 0 shows the power cut until the receipt is finished.
  EXPECT_EQ(Status(0) & (1 << 1), 1 << 1);
  EXPECT_EQ(Do("SendCommandDirect", {S("8")}), kOk);  // the printer is back and finishes the receipt
  EXPECT_EQ(Status(0), 0);
}

TEST_F(VirtualPrinterTest, InjectedErrorHitsTheNthCallOfTheMemberOnce) {
  Faults faults;
  // The member name is given in lower case, with code 42 on its second call. Calls to other
  // members do not count toward it.
  faults.errors.push_back({"getbonnumber", 42, 2});
  SetFaults(faults);
  EXPECT_EQ(Do("GetBonNumber"), kOk);
  EXPECT_EQ(Do("GetFactoryNumber"), kOk);
  EXPECT_EQ(Do("GetBonNumber"), 42);
  EXPECT_EQ(Do("GetBonNumber"), kOk);
  Faults left;
  ASSERT_TRUE(LoadFaults(stateFolder, left));
  // An error that has fired is removed from the saved faults, so it hits only once.
  EXPECT_TRUE(left.errors.empty());
}

TEST_F(VirtualPrinterTest, DelaySlowsEveryCall) {
  Faults faults;
  faults.delayMs = 150;
  SetFaults(faults);
  auto start = std::chrono::steady_clock::now();
  Call("GetBonNumber");
  // Only a lower bound is checked.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
}

struct StatusCase {
  const char* name;
  const char* setup;  // raw command, or empty
  int byte;
  int mask;
};

class StatusBytesTest : public VirtualPrinterTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusBytesTest, ReflectTheState) {
  int before = Status(GetParam().byte) & GetParam().mask;
  // An empty setup sends no command.
  if (*GetParam().setup) {
    ASSERT_EQ(Do("SendCommandDirect", {S(GetParam().setup)}), kOk);
  }
  // before is read ahead of the setup, so the bit must be clear first and set afterwards.
  EXPECT_EQ(before, 0);
  EXPECT_EQ(Status(GetParam().byte) & GetParam().mask, GetParam().mask);
}

INSTANTIATE_TEST_SUITE_P(States, StatusBytesTest,
                         ::testing::Values(StatusCase{"OpenFiscal", "01;0000;0;0;1", 2, 1 << 1},
                                           StatusCase{"OpenNonFiscal", ".1;0000", 2, 1 << 0}),
                         [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST_F(VirtualPrinterTest, FiscalisationShowsInStatus) {
  // A fresh printer is fiscalised, which shows as bit 5 of status byte 3.
  EXPECT_EQ(Status(3) & (1 << 5), 1 << 5);
  PrinterState state;
  state.fiscalized = false;
  // A default-built state with fiscalized set to false replaces the whole state file.
  ASSERT_TRUE(SaveState(stateFolder, state));
  EXPECT_EQ(Status(3) & (1 << 5), 0);
}

TEST_F(VirtualPrinterTest, DayIsBlockedAfter24HoursWithoutZ) {
  OpenAndSell("1.00");
  ASSERT_EQ(Do("SendCommandDirect", {S("8")}), kOk);
  EXPECT_EQ(Field("GetStatus", "Blocked24HoursReport").integer, 0);
  double now = Call("GetDateTime").real;
  // GetDateTime counts in days, so adding 1.01 moves the clock 24.24 hours ahead, just past the
  // limit.
  ASSERT_EQ(Do("SetDateTime", {D(now + 1.01)}), kOk);
  EXPECT_EQ(Field("GetStatus", "Blocked24HoursReport").integer, 1);
  // A blocked day refuses a new receipt until a Z report has run.
  EXPECT_EQ(Do("SendCommandDirect", {S("01;0000;0;0;1")}), kDayBlocked);
  ASSERT_EQ(Do("SendCommandDirect", {S("|Z")}), kOk);
  EXPECT_EQ(Field("GetStatus", "Blocked24HoursReport").integer, 0);
  EXPECT_EQ(Do("SendCommandDirect", {S("01;0000;0;0;1")}), kOk);
}

TEST_F(VirtualPrinterTest, RawAnswersDecodeTheServersWay) {
  // With no receipt open, the answer is empty.
  EXPECT_EQ(Raw("30;0"), "");
  OpenAndSell("1234.50");
  std::string due = Raw("30;0");
  EXPECT_EQ(due, "0001234.50");
  std::string digits;
  // Decoded as the server reads it: drop the leading zeros and the point, then read the cents, so
  // 0001234.50 gives 123450.
  for (char c : due.substr(due.find_first_not_of('0'))) {
    if (c != '.') digits += c;
  }
  EXPECT_EQ(std::stoll(digits), 123450);
  std::string q = Raw("q");
  EXPECT_EQ(q.substr(0, 4), "1;0;");
  EXPECT_EQ(Raw("`"), "ZK100001;50100001");
  EXPECT_EQ(Raw("a").substr(0, 10), "RO1234567;");
  EXPECT_EQ(Raw("NR;S;D").size(), std::string("ZK100001;50100001;0;").size() + 8);
}

TEST_F(VirtualPrinterTest, ArgumentsOfAnyKindAndNamesInAnyCase) {
  Open();
  // The name is lower case and the arguments are Int64, Real and Int16; 2.5 × 2 makes 5.00 due.
  EXPECT_EQ(Do("sellfreeex", {S("A"), Variant::Int(1, Variant::Type::Int64), D(2.5),
                              Variant::Int(2, Variant::Type::Int16), D(0), I(0)}),
            kOk);
  EXPECT_EQ(Raw("30;0"), "0000005.00");
  Variant result;
  std::vector<Variant> bad{S("A"), I(1), S("abc"), S("1.000"), S("0"), I(0)};
  std::string error;
  // The price "abc" cannot be read, so Invoke fails and the code becomes kInvalidArgument.
  EXPECT_FALSE(printer->Invoke("SELLFREEEX", platform::InvokeKind::Method, bad, result, error));
  EXPECT_EQ(Code(), kInvalidArgument);
  std::vector<Variant> none;
  EXPECT_FALSE(printer->Invoke("NoSuchMember", platform::InvokeKind::Method, none, result, error));
  EXPECT_FALSE(error.empty());
}

TEST_F(VirtualPrinterTest, ErrorTextsInBothLanguages) {
  // The second argument picks the language of the text: 0 or 1.
  EXPECT_EQ(Call("GetErrorString", {I(114), I(0)}).text, "Bonul este deja achitat");
  EXPECT_EQ(Call("GetErrorString", {I(114), I(1)}).text, "The receipt is already paid");
  EXPECT_EQ(Call("zfpLibVersion").integer, 0x041115);
}

TEST_F(VirtualPrinterTest, ProgrammingNeedsAClosedDay) {
  // -1.00 marks a group that is not in use; group 6 is the one DisabledVatGroup finds refused.
  EXPECT_EQ(Field("GetTaxPercents", "taxgrp1").text, "21.00");
  EXPECT_EQ(Field("GetTaxPercents", "taxgrp2").text, "11.00");
  EXPECT_EQ(Field("GetTaxPercents", "taxgrp3").text, "0.00");
  EXPECT_EQ(Field("GetTaxPercents", "taxgrp6").text, "-1.00");
  OpenAndSell("1.00");
  Do("SendCommandDirect", {S("8")});
  // A text first, then the rates for groups 1 to 8.
  std::vector<Variant> rates{S("583021"), D(19.0), D(9.0), D(5.0), D(0.0), D(0.0), D(-1.0), D(-1.0), D(-1.0)};
  // Programming is refused while the daily report holds the sale, and allowed once the Z has run.
  EXPECT_EQ(Do("SetTaxPercentsEU", rates), kDailyReportNotZero);
  Do("SendCommandDirect", {S("|Z")});
  EXPECT_EQ(Do("SetTaxPercentsEU", rates), kOk);
  EXPECT_EQ(Field("GetTaxPercents", "taxgrp1").text, "19.00");
  EXPECT_EQ(Do("SetPayTypeEU", {S("3"), S("TICHET"), S("1.00")}), kOk);
  EXPECT_EQ(Field("GetPayTypes", "paytype3").text, "TICHET");
  EXPECT_EQ(Do("SetOperatorUserPass", {I(1), S("Ana"), S("1234")}), kOk);
  Variant user = Call("GetOperatorUserPass", {I(1)});
  ASSERT_NE(user.object, nullptr);
  Variant password;
  std::vector<Variant> none;
  std::string error;
  ASSERT_TRUE(user.object->Invoke("passwd", platform::InvokeKind::Get, none, password, error));
  EXPECT_EQ(password.text, "1234");
}

TEST_F(VirtualPrinterTest, JournalCopiesAndDiagnostic) {
  OpenAndSell("1.00");
  Do("SendCommandDirect", {S("8")});
  // Report type 1 finds records, while type 2 finds none.
  EXPECT_EQ(Do("ReportEJ2", {I(1)}), kOk);
  EXPECT_EQ(Do("ReportEJ2", {I(2)}), kNoRecords);
  EXPECT_EQ(Do("SendCommandDirect", {S("|J1;N;0000001;0000001")}), kOk);
  EXPECT_EQ(Do("Diagnostic"), kOk);
  PrinterState state = State();
  // Four documents: the copy is second and the diagnostic is last.
  ASSERT_EQ(state.journal.size(), 4u);
  EXPECT_EQ(state.journal[1].kind, "copy");
  EXPECT_EQ(state.journal[3].kind, "diagnostic");
}

// Texts of Romanian letters (two bytes each in UTF-8) after one ASCII letter, so that
// a cut by bytes would split a letter. Widths are characters, as on the printer, whose
// code page has one byte for each of these letters.
std::string Romanian(std::size_t characters) {
  // Letter i (counting from 1) takes kLetters[(i-1) % 10], so Romanian(3) is "A" then two two-byte
  // letters, and 0 gives empty text. A shorter text is always a prefix of a longer one.
  static const char* const kLetters[] = {"ă", "â", "î", "ș", "ț", "Ș", "Ț", "´", "Î", "ş"};
  std::string text = characters ? "A" : "";
  for (std::size_t i = 1; i < characters; ++i) text += kLetters[(i - 1) % std::size(kLetters)];
  return text;
}

enum class Route { Display1, Display2, PrintText, CashInText, BuyerLine, SaleName, PaymentName, OperatorName };

struct WidthCase {
  const char* name;
  Route route;
  // given and kept are both character counts, passed to Romanian.
  std::size_t given;  // characters
  std::size_t kept;
};

class TextWidthTest : public VirtualPrinterTest, public ::testing::WithParamInterface<WidthCase> {
 protected:
  // What the printer keeps or prints of the text sent the route's way.
  std::string Kept(Route route, const std::string& text) {
    switch (route) {
      case Route::Display1:
      case Route::Display2: {
        const int line = route == Route::Display1 ? 1 : 2;
        EXPECT_EQ(Do("DisplayLine" + std::to_string(line), {S(text)}), kOk);
        return State().display[line - 1];
      }
      case Route::PrintText:
        Open();
        EXPECT_EQ(Do("PrintText", {S(text), I(0)}), kOk);
        return State().open->lines.back();
      case Route::CashInText: {
        EXPECT_EQ(Do("OfficialSumsEx", {I(1), S("0000"), I(0), S("5.00"), S(text)}), kOk);
        const std::vector<std::string> lines = State().journal.back().lines;
        // The cash-in text is the line that follows the SUME INTRODUSE heading in the newest
        // journal document.
        return *(std::find(lines.begin(), lines.end(), "SUME INTRODUSE") + 1);
      }
      case Route::BuyerLine: {
        EXPECT_EQ(
            Do("OpenSpecialFiscDocument", {I(1), S("0000"), S(text), S(""), S(""), S(""), S(""), S(""), S(""), I(1)}),
            kOk);
        const std::vector<std::string> lines = State().open->lines;
        // The buyer line is the one that follows the CIF line of the open document.
        return *(std::find(lines.begin(), lines.end(), "CIF: RO1234567") + 1);
      }
      case Route::SaleName: {
        Open();
        EXPECT_EQ(Do("SellFreeEx", {S(text + "`BUC"), I(1), S("1.00"), S("1.000"), S("0.00"), I(0)}), kOk);
        const PrinterState state = State();
        EXPECT_EQ(state.open->items.back().name, text);  // kept whole, cut only where printed
        // The name column, then blanks to the amount column at the end of the line.
        std::string line = state.open->lines.back();
        // The printed line fills exactly kLineWidth characters, counted as characters, not bytes.
        EXPECT_EQ(platform::CharacterCount(line), static_cast<std::size_t>(kLineWidth)) << line;
        EXPECT_EQ(line.substr(line.size() - 7), " 1.00 A");
        line.erase(line.size() - 7);
        // The trailing blanks are stripped so that only the printed name is left.
        return line.substr(0, line.find_last_not_of(' ') + 1);
      }
      case Route::PaymentName:
        EXPECT_EQ(Do("SetPayTypeEU", {I(3), S(text), S("1.00")}), kOk);
        return Field("GetPayTypes", "paytype3").text;
      case Route::OperatorName:
        EXPECT_EQ(Do("SetOperatorUserPass", {I(1), S(text), S("0000")}), kOk);
        return State().operators[0].name;
    }
    return "";
  }
};

TEST_P(TextWidthTest, CountsCharactersAndNeverSplitsOne) {
  // Romanian(kept) is a prefix of Romanian(given), so equality means the text was cut after whole
  // characters.
  const std::string kept = Kept(GetParam().route, Romanian(GetParam().given));
  EXPECT_EQ(kept, Romanian(GetParam().kept));
  // Valid UTF-8 proves that no two-byte letter was cut in half.
  EXPECT_TRUE(platform::IsValidUtf8(kept)) << kept;
}

INSTANTIATE_TEST_SUITE_P(
    RomanianTexts, TextWidthTest,
    ::testing::Values(
        WidthCase{"Display19", Route::Display1, 19, 19}, WidthCase{"Display20", Route::Display1, 20, 20},
        WidthCase{"Display21", Route::Display1, 21, 20}, WidthCase{"SecondDisplayLine21", Route::Display2, 21, 20},
        WidthCase{"PrintText48", Route::PrintText, 48, 48}, WidthCase{"PrintText49", Route::PrintText, 49, 48},
        WidthCase{"CashInText49", Route::CashInText, 49, 48}, WidthCase{"BuyerLine49", Route::BuyerLine, 49, 48},
        WidthCase{"SaleName19", Route::SaleName, 19, 19},
        // 48 less the amount column " 1.00 A" leaves 41 for the name.
        WidthCase{"SaleName41", Route::SaleName, 41, 41}, WidthCase{"SaleName49", Route::SaleName, 49, 41},
        WidthCase{"PaymentName20", Route::PaymentName, 20, 20}, WidthCase{"PaymentName21", Route::PaymentName, 21, 20},
        WidthCase{"OperatorName21", Route::OperatorName, 21, 20}),
    [](const ::testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

TEST_F(VirtualPrinterTest, JournalJsonOfARomanianReceiptIsValidAndGivesTheTextsBack) {
  const std::string article = "Pâine de casă ´Țara Noastră´ cu semințe și ulei de floarea-soarelui";
  const std::string payment = "Card Științe și Ţări";
  const std::string unit = Romanian(49);  // longer than a line: the printed line is cut, the journal keeps it
  ASSERT_EQ(Do("SetPayTypeEU", {I(1), S(payment), S("1.00")}), kOk);
  ASSERT_EQ(Do("SetOperatorUserPass", {I(1), S("Ștefan Țăranu"), S("0000")}), kOk);
  Open();
  ASSERT_EQ(Do("SellFreeEx", {S(article + "`" + unit), I(2), S("7.45"), S("1.250"), S("0.00"), I(0)}), kOk);
  // 44 letters, then a quote, a backslash, a tab and two letters, all of which JSON must escape.
  ASSERT_EQ(Do("PrintText", {S(Romanian(44) + "\"\\\tăî"), I(0)}), kOk);
  // 1.250 × 7.45 = 9.3125, paid as 9.31 with type 1, the payment renamed above.
  ASSERT_EQ(Do("PaymentEx", {S("9.31"), I(1), I(0), I(0), I(0)}), kOk);
  ASSERT_EQ(Do("Terminatebon", {I(1)}), kOk);

  PrinterState state = State();
  const Document& receipt = state.journal.back();
  const std::optional<std::vector<std::string>> strings = testing_support::JsonStrings(JournalJson(state));
  // Only a JSON text that parses gives a value, so has_value is the validity check.
  ASSERT_TRUE(strings.has_value()) << JournalJson(state);
  auto holds = [&](const std::string& text) {
    return std::find(strings->begin(), strings->end(), text) != strings->end();
  };
  EXPECT_TRUE(holds(article));
  EXPECT_TRUE(holds(payment));
  EXPECT_TRUE(holds(unit));
  for (const std::string& line : receipt.lines) {
    EXPECT_TRUE(holds(line)) << line;
    // Every printed line stays within kLineWidth characters, even though the unit is longer than a
    // line.
    EXPECT_LE(platform::CharacterCount(line), static_cast<std::size_t>(kLineWidth)) << line;
  }
  EXPECT_TRUE(holds("Ștefan Țăranu"));
  // The payment line is laid out by TwoColumns, and the journal holds it as printed.
  EXPECT_TRUE(holds(TwoColumns(payment, "9.31")));

  // A journal kept by an older printer may hold a letter cut in half: the JSON stays valid.
  state.journal.back().lines.push_back("ab\xC8");
  // 0xC8 opens a two-byte UTF-8 sequence with nothing after it.
  EXPECT_TRUE(testing_support::JsonStrings(JournalJson(state)).has_value());
}

}  // namespace
