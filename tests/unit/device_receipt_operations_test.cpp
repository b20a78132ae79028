/*
 * Runs each receipt operation against a scripted FakePrinter from DeviceFixture. It compares the
 * rendered list of every call and property read, the operation's return value, and
 * server.device.runningTotal before and after. One table covers sales, stornos, subtotals,
 * payments, raw direct commands, documents, barcodes, the display, and the refusal of amounts past
 * the printer's range. Rows with a decimal comma show numbers travelling as quoted texts with
 * fixed decimals. Smaller tests cover the read queries, the no-device case, and PrepareArticleName
 * at a line width of 30.
 */
#include "device/receipt_operations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "device/number_format.h"
#include "support/device_fixture.h"

namespace zorvane {
namespace {

using platform::Variant;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::FakePrinter;

using Operation = std::function<double(Server&)>;

// One row of the operation table. The defaults let most rows leave out the result, the comma
// separator and the amount due.
struct OperationCase {
  const char* name;
  Operation run;
  // totalBefore is put into runningTotal before the run, and totalAfter is checked within 1e-9,
  // because percentages leave unrounded fractions such as 10.5525.
  double totalBefore;
  std::vector<std::string> sent;  // every call the printer saw, rendered
  double totalAfter;
  double result = 0;
  const char* decimalSeparator = ".";
  const char* amountDue = "0010.47";  // the answer to the raw command "30;0"
  friend void PrintTo(const OperationCase& c, std::ostream* os) { *os << c.name; }
};

class ReceiptOperationTest : public testing_support::DeviceFixture,
                             public testing::WithParamInterface<OperationCase> {};

TEST_P(ReceiptOperationTest, SendsItsCommandsAndKeepsTheRunningTotal) {
  const OperationCase& c = GetParam();
  // With "," as the separator, prices, quantities and amounts are sent quoted with 2, 3 and 2
  // decimals. Payment of the rest and a subtotal read still send a bare 0.0.
  server.device.decimalSeparator = c.decimalSeparator;
  server.device.runningTotal = c.totalBefore;
  server.device.lastVatGroup = 2;
  // Every raw command gets amountDue back. The payment rows compare it with the amount paid, and
  // "000.00" leaves nothing due, so only the errorCode read follows.
  printer->AnswerText("SendCommandDirect", {c.amountDue});
  // The sending and reading subtotal rows return 17.5, the printer's own answer rather than the
  // running total.
  printer->Answer("CalcIntermediateSum2", {Variant::Real(17.5)});
  // The password "12" appears padded to four characters in the opening commands and unchanged in
  // OfficialSumsEx.
  printer->AnswerObject("GetOperatorUserPass", {{"passwd", Variant::Str("12")}});
  // No purchases makes FinishReceipt annul the receipt first.
  printer->AnswerObject("GetCurrentBonInfo", {{"purchases", Variant::Int(0)}});

  // Amounts past the printer's range are refused before any call and return kAmountRefused. A
  // price of 9999999999.99 times 2 is refused although the price alone fits. The subtotal
  // adjustment instead returns -1.0, as its other refusals do.
  EXPECT_DOUBLE_EQ(c.run(server), c.result);

  // This is whole-vector equality, so order and count matter. Each "errorCode" entry is the read
  // that follows a sending call.
  EXPECT_EQ(printer->Calls(), c.sent);
  EXPECT_NEAR(server.device.runningTotal, c.totalAfter, 1e-9);
}

// Builds a SellFreeEx call with its arguments captured by value, for rows that differ only in
// those arguments.
Operation Sell(const char* name, int vat, double price, double qty, double adj, int kind) {
  return [=](Server& s) { return SellFreeEx(s, name, vat, price, qty, adj, kind); };
}

const std::vector<std::string> kRoundingCorrection = {"Setup(3,115200,1,1)",
                                                      "SendCommandDirect('30;0')",
                                                      "Setup(3,115200,2,500)",
                                                      "SellFreeEx('CORECTIE ROTUNJIRE`BUC',2,0.03,1.0,0.0,0)",
                                                      "errorCode",
                                                      "PaymentEx(10.5,1,0,0,0)",
                                                      "errorCode"};

// Adjustment kind 0 is a percent and kind 1 an amount: 3.00 × 2 plus 10% is 6.60, plus 1.50 is
// 7.50, and 1.00 plus 9.99 less 10% (8.99) is 9.99. A -100% discount goes out as -99.99 and leaves
// the total as it was. Storno takes 2.50 × 2 off 10.00 to reach 5.00, but is not sent when that
// would empty the total. The department storno is sent in that case, reaching 0, and is held back
// only from -5.00. A subtotal of 10.05 plus 5% keeps 10.5525, and +100% doubles 20.00.
INSTANTIATE_TEST_SUITE_P(
    Receipts, ReceiptOperationTest,
    testing::Values(
        OperationCase{"SaleWithSetupFirst", Sell("Apa", 1, 2.50, 1, 0, 0), 0,
                      {"Setup(3,115200,2,500)", "SellFreeEx('Apa`BUC',1,2.5,1.0,0.0,0)", "errorCode"}, 2.50},
        OperationCase{"SaleNameQuoteAndUnit", Sell("Paine d'alba~KG  ", 1, 1.20, 0.5, 0, 0), 0,
                      {"Setup(3,115200,2,500)", "SellFreeEx('Paine d\xC2\xB4" "alba`KG',1,1.2,0.5,0.0,0)", "errorCode"},
                      0.60},
        OperationCase{"SalePercentDiscount", Sell("Apa", 1, 3.33, 3, -10, 0), 1.00,
                      {"Setup(3,115200,2,500)", "SellFreeEx('Apa`BUC',1,3.33,3.0,-10.0,0)", "errorCode"}, 9.99},
        OperationCase{"SaleOfPriceZeroIsNotSent", Sell("Apa", 1, 0, 1, 0, 0), 4.00, {}, 4.00},
        OperationCase{"SaleOfPriceZeroWithAmountAdjustmentIsSent", Sell("Apa", 1, 0, 1, -1.00, 1), 0,
                      {"Setup(3,115200,2,500)", "SellFreeEx('Apa`BUC',1,0.0,1.0,-1.0,1)", "errorCode"}, -1.00},
        OperationCase{"SaleFullDiscountSentAs9999", Sell("Apa", 1, 10.00, 2, -100, 0), 5.00,
                      {"Setup(3,115200,2,500)", "SellFreeEx('Apa`BUC',1,10.0,2.0,-99.99,0)", "errorCode"}, 5.00},
        OperationCase{"SaleDecimalCommaQuotesDecimals", Sell("Apa", 1, 2.50, 1, 0, 0), 0,
                      {"Setup(3,115200,2,500)", "SellFreeEx('Apa`BUC',1,'2.50','1.000','0.00',0)", "errorCode"}, 2.50,
                      0, ","},
        OperationCase{"DepartmentSale",
                      [](Server& s) { return SellDepartmentEx2(s, "Apa", 2, 3.00, 2, 10, 0, 5); }, 0,
                      {"Setup(3,115200,2,500)", "SellDepartmentEx2('Apa`BUC',5,3.0,2.0,10.0,0,2)", "errorCode"}, 6.60},
        OperationCase{"DepartmentSaleDecimalComma",
                      [](Server& s) { return SellDepartmentEx2(s, "Apa", 2, 3.00, 2, 1.5, 1, 5); }, 0,
                      {"Setup(3,115200,2,500)", "SellDepartmentEx2('Apa`BUC',5,'3.00','2.000','1.50',1,2)",
                       "errorCode"},
                      7.50, 0, ","},
        OperationCase{"StornoWithoutSetup", [](Server& s) { return Storno(s, "Apa", 1, 2.50, 2); }, 10.00,
                      {"Storno('Apa`BUC',1,2.5,2.0)", "errorCode"}, 5.00},
        OperationCase{"StornoOfTheWholeRestIsNotSent", [](Server& s) { return Storno(s, "Apa", 1, 2.50, 2); }, 5.00,
                      {}, 5.00},
        OperationCase{"StornoDecimalComma", [](Server& s) { return Storno(s, "Apa", 1, 2.50, 2); }, 10.00,
                      {"Storno('Apa`BUC',1,'2.50','2.000')", "errorCode"}, 5.00, 0, ","},
        OperationCase{"DepartmentStornoOfTheWholeRestIsSent",
                      [](Server& s) { return StornoDepartmentEx3(s, "Apa", 3, 2.50, 2, 1); }, 5.00,
                      {"StornoDepartmentEx3('Apa`BUC',3,-2.5,2.0,1)", "errorCode"}, 0},
        OperationCase{"DepartmentStornoHeldBackAtMinusTheValue",
                      [](Server& s) { return StornoDepartmentEx3(s, "Apa", 3, 2.50, 2, 1); }, -5.00, {}, -5.00},
        OperationCase{"DepartmentStornoDecimalComma",
                      [](Server& s) { return StornoDepartmentEx3(s, "Apa", 3, 2.50, 2, 1); }, 5.00,
                      {"StornoDepartmentEx3('Apa`BUC',3,'-2.50','2.000',1)", "errorCode"}, 0, 0, ","},
        OperationCase{"SubtotalPercentKeepsFourDecimals",
                      [](Server& s) { return CalcIntermediateSum2Adjust(s, 1, 5, 0); }, 10.05,
                      {"CalcIntermediateSum2(1,0,1,5.0,0)"}, 10.5525, 17.5},
        OperationCase{"SubtotalHundredPercentSentAs9999",
                      [](Server& s) { return CalcIntermediateSum2Adjust(s, 1, 100, 2); }, 20.00,
                      {"CalcIntermediateSum2(1,0,1,99.99,2)"}, 40.00, 17.5},
        OperationCase{"SubtotalAmountDecimalComma",
                      [](Server& s) { return CalcIntermediateSum2Adjust(s, 0, -2.5, 0); }, 20.00,
                      {"CalcIntermediateSum2(1,0,0,'-2.50',0)"}, 17.50, 17.5, ","},
        OperationCase{"SubtotalBelowZeroIsNotSent",
                      [](Server& s) { return CalcIntermediateSum2Adjust(s, 0, -6, 0); }, 5.00, {}, 5.00, -1.0},
        OperationCase{"SubtotalRead", [](Server& s) { return CalcIntermediateSum2Read(s, 0, 0, 0); }, 3.00,
                      {"CalcIntermediateSum2(0,0,0,0.0,0)"}, 3.00, 17.5, ","},
        OperationCase{"PaymentUpTo99CentsOverSellsTheDifference",
                      [](Server& s) { return PaymentEx(s, 10.50, 1); }, 10.47, kRoundingCorrection, 0},
        OperationCase{"PaymentInCashHasNoCorrection", [](Server& s) { return PaymentEx(s, 10.50, 0); }, 10.47,
                      {"Setup(3,115200,1,1)", "SendCommandDirect('30;0')", "PaymentEx(10.5,0,0,0,0)", "errorCode"},
                      -0.03},
        OperationCase{"PaymentOfAWholeUnitOverHasNoCorrection", [](Server& s) { return PaymentEx(s, 11.47, 1); },
                      10.47,
                      {"Setup(3,115200,1,1)", "SendCommandDirect('30;0')", "PaymentEx(11.47,1,0,0,0)", "errorCode"},
                      -1.00},
        OperationCase{"PaymentDecimalComma", [](Server& s) { return PaymentEx(s, 10.50, 1); }, 10.50,
                      {"Setup(3,115200,1,1)", "SendCommandDirect('30;0')", "PaymentEx('10.50',1,0,0,0)", "errorCode"},
                      0, 0, ",", "0010.50"},
        OperationCase{"PaymentOfTheRest", [](Server& s) { return PaymentEx(s, 0, 1); }, 7.00,
                      {"Setup(3,115200,1,1)", "SendCommandDirect('30;0')", "PaymentEx(0.0,1,0,0,1)", "errorCode"}, 0},
        OperationCase{"PaymentOfTheRestDecimalComma", [](Server& s) { return PaymentEx(s, 0, 1); }, 7.00,
                      {"Setup(3,115200,1,1)", "SendCommandDirect('30;0')", "PaymentEx(0.0,1,0,0,1)", "errorCode"}, 0,
                      0, ","},
        OperationCase{"PaymentWithNothingDueIsNotSent", [](Server& s) { return PaymentEx(s, 5, 1); }, 7.00,
                      {"Setup(3,115200,1,1)", "SendCommandDirect('30;0')", "errorCode"}, 7.00, 0, ".", "000.00"},
        OperationCase{"AnnulAndClose",
                      [](Server& s) { return Terminatebon(s, 0) + Terminatebon(s, 1); }, 1.00,
                      {"Terminatebon(0)", "errorCode", "Terminatebon(1)", "errorCode"}, 1.00},
        OperationCase{"FinishReceiptWithoutSalesAnnulsFirst", [](Server& s) { return FinishReceipt(s); }, 0,
                      {"GetCurrentBonInfo", "purchases", "Terminatebon(0)", "errorCode", "Setup(3,115200,1,1)",
                       "SendCommandDirect('30;0')", "PaymentEx(0.0,0,0,0,1)", "errorCode", "Setup(3,115200,1,1)",
                       "SendCommandDirect('8')", "errorCode"},
                      0},
        OperationCase{"OpenReceiptDirectPadsThePassword", [](Server& s) { return OpenReceiptDirect(s, 1, 7); }, 0,
                      {"GetOperatorUserPass(1)", "passwd", "Setup(3,115200,1,1)", "SendCommandDirect('01;12  ;0;0;7')",
                       "errorCode"},
                      0},
        OperationCase{"NonFiscalDirect",
                      [](Server& s) { return OpenNonFiscalDirect(s, 2) + CloseNonFiscalDirect(s); }, 0,
                      {"GetOperatorUserPass(2)", "passwd", "Setup(3,115200,1,1)", "SendCommandDirect('.2;12  ')",
                       "errorCode", "Setup(3,115200,1,1)", "SendCommandDirect('/')", "errorCode"},
                      0},
        OperationCase{"SpecialDocumentFixedWidths",
                      [](Server& s) {
                        // The buyer name is cut to 15 characters, and the tax number and address
                        // are padded to 30. The other fields are padded to 20. The address goes
                        // out after the "ro" field.
                        return OpenSpecialFiscDocument(s, 1, "Client SRL cu nume lung", "RO123", "Str. Lunga 1",
                                                       "J40/1", "Bucuresti", "Sector 1", "ro", 9);
                      },
                      0,
                      {"GetOperatorUserPass(1)", "passwd",
                       "OpenSpecialFiscDocument(1,'12  ','Client SRL cu n','RO123                         ',"
                       "'J40/1               ','Bucuresti           ','Sector 1            ','ro',"
                       "'Str. Lunga 1                  ',9)",
                       "errorCode"},
                      0},
        OperationCase{"PrintTextReplacesQuotes", [](Server& s) { return PrintText(s, "Multumim, d'ale noastre", 1); },
                      0, {"PrintText('Multumim, d\xC2\xB4" "ale noastre',1)"}, 0},
        OperationCase{"QrCodeGoesRaw", [](Server& s) { return PrintBarcode(s, "https://x.ro/a;b", 203, true); }, 0,
                      {"Setup(3,115200,1,1)", "SendCommandDirect('QR;3;https://x.ro/a;b')"}, 0},
        OperationCase{"Code128WithItsText", [](Server& s) { return PrintBarcode(s, "abc12", 72, true); }, 0,
                      {"PrintBarcode('gABC12',72)", "PrintText('ABC12',0)"}, 0},
        OperationCase{"OtherBarcodeWithoutText", [](Server& s) { return PrintBarcode(s, "5941234567890", 2, false); },
                      0, {"PrintBarcode('5941234567890',2)"}, 0},
        OperationCase{"OfficialSumsDecimalComma",
                      [](Server& s) { return OfficialSumsEx(s, 1, 0, 150, "Fond d'inceput"); }, 0,
                      {"GetOperatorUserPass(1)", "passwd", "OfficialSumsEx(1,'12',0,'150.00','Fond d\xC2\xB4inceput')"}, 0,
                      0, ","},
        OperationCase{"DisplayLinesCutAt20",
                      [](Server& s) {
                        return DisplayLine(s, "Total de plata: 12.50 lei", 1) + DisplayLine(s, "O zi buna", 2) +
                               DisplayLine(s, "nimic", 3) + DisplayClear(s);
                      },
                      0, {"DisplayLine1('Total de plata: 12.5')", "DisplayLine2('O zi buna')", "DisplayClear"}, 0},
        OperationCase{"LineFeedsAndDrawer",
                      [](Server& s) { return LineFeed(s, 2) + LineFeed(s, 0) + OpenTillEx(s, 1); }, 0,
                      {"LineFeed", "LineFeed", "OpenTillEx(1)"}, 0},
        // Amounts beyond 9 999 999 999.99 are refused before anything is sent.
        OperationCase{"SaleOfAHugePriceIsRefused", Sell("Apa", 1, 1e17, 1, 0, 0), 4.00, {}, 4.00, kAmountRefused},
        OperationCase{"SaleOfAHugeValueIsRefused", Sell("Apa", 1, 9999999999.99, 2, 0, 1), 4.00, {}, 4.00,
                      kAmountRefused},
        OperationCase{"StornoOfAHugePriceIsRefused", [](Server& s) { return Storno(s, "Apa", 1, 1e17, 1); }, 10.00,
                      {}, 10.00, kAmountRefused},
        OperationCase{"DepartmentStornoOfAHugePriceIsRefused",
                      [](Server& s) { return StornoDepartmentEx3(s, "Apa", 3, -1e17, 1, 1); }, 10.00, {}, 10.00,
                      kAmountRefused},
        OperationCase{"HugeSubtotalAdjustmentIsRefused",
                      [](Server& s) { return CalcIntermediateSum2Adjust(s, 0, 99999999999, 0); }, 5.00, {}, 5.00,
                      -1.0},
        OperationCase{"HugePaymentIsRefused", [](Server& s) { return PaymentEx(s, -1e17, 1); }, 7.00, {}, 7.00,
                      kAmountRefused},
        OperationCase{"HugeCashOutIsRefused", [](Server& s) { return OfficialSumsEx(s, 1, 0, -1e17, ""); }, 0, {}, 0,
                      kAmountRefused}),
    [](const auto& info) { return std::string(info.param.name); });

class ReceiptReadTest : public testing_support::DeviceFixture {};

// With paystarted and powerDown set and paid clear, the sum is 5. Each field is read once, in that
// order.
TEST_F(ReceiptReadTest, ReceiptStateAddsItsThreeFlags) {
  printer->AnswerObject("GetCurrentBonInfo",
                        {{"paystarted", Variant::Int(1)}, {"paid", Variant::Int(0)}, {"powerDown", Variant::Int(1)}});

  EXPECT_EQ(ReceiptState(server), 5);
  EXPECT_THAT(printer->Calls(), ElementsAre("GetCurrentBonInfo", "paystarted", "paid", "powerDown"));
}

// Each query is a single read. PurchaseCount takes the purchases field of GetCurrentBonInfo.
TEST_F(ReceiptReadTest, NumbersWidthAndPurchases) {
  printer->AnswerInt("GetBonNumber", {12});
  printer->AnswerInt("GetLineWidth", {48});
  printer->AnswerObject("GetCurrentBonInfo", {{"purchases", Variant::Int(3)}});

  EXPECT_EQ(GetBonNumber(server), 12);
  EXPECT_EQ(GetLineWidth(server), 48);
  EXPECT_EQ(PurchaseCount(server), 3);
  EXPECT_THAT(printer->Calls(), ElementsAre("GetBonNumber", "GetLineWidth", "GetCurrentBonInfo", "purchases"));
}

TEST_F(ReceiptReadTest, WithoutDeviceObjectNothingIsSent) {
  // A missing device also leaves runningTotal at 10 and gives an empty password.
  server.device.object = nullptr;
  server.device.runningTotal = 10;

  EXPECT_EQ(SellFreeEx(server, "Apa", 1, 2, 1, 0, 0), 0);
  EXPECT_EQ(Storno(server, "Apa", 1, 2, 1), 0);
  EXPECT_EQ(PaymentEx(server, 0, 1), 0);
  EXPECT_EQ(CalcIntermediateSum2Adjust(server, 0, 1, 0), 0.0);
  EXPECT_EQ(FinishReceipt(server), 0);
  EXPECT_EQ(GetOperatorUserPass(server, 1), "");

  EXPECT_THAT(printer->Calls(), IsEmpty());
  EXPECT_EQ(server.device.runningTotal, 10);
}

struct NameCase {
  const char* name;
  std::string article;
  std::string sent;
  friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

class ArticleNameTest : public testing::TestWithParam<NameCase> {};

// The second argument is the line width that bounds the name before its unit.
TEST_P(ArticleNameTest, IsPreparedForLineWidth30) {
  EXPECT_EQ(PrepareArticleName(GetParam().article, 30), GetParam().sent);
}

// Forty distinct characters, so each row shows exactly where the cut falls.
const std::string k40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";

// Without a unit, the name is cut to the width of 30 and `BUC is added; with a unit, 34 characters
// stay, four beyond the width. A ~ becomes `, and the unit is cut to three letters (LITRU becomes
// LIT). Anything after a second backtick is dropped. The two-byte acute counts as one character,
// leaving room for 29 characters of k40.
INSTANTIATE_TEST_SUITE_P(Names, ArticleNameTest,
                         testing::Values(NameCase{"NoUnitGetsBuc", "Apa", "Apa`BUC"},
                                         NameCase{"TildeIsTheUnit", "Paine alba~KG", "Paine alba`KG"},
                                         NameCase{"TrailingSpacesGo", "Apa   ", "Apa`BUC"},
                                         NameCase{"FortyCharactersCutToTheWidth", k40, k40.substr(0, 30) + "`BUC"},
                                         NameCase{"WithAUnitFourMoreAreKept", k40 + "~KG", k40.substr(0, 34) + "`KG"},
                                         NameCase{"UnitCutToThree", "Lapte~LITRU", "Lapte`LIT"},
                                         NameCase{"AfterASecondBacktickDropped", "Lapte`L`extra", "Lapte`L"},
                                         NameCase{"AcuteCountsAsOneCharacter", "'" + k40,
                                                  "\xC2\xB4" + k40.substr(0, 29) + "`BUC"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvane
