// The Datecs-family line grammar: input lines of a Datecs or FiscalWire file and the
// native receipt lines, command files and answer lines they give.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "converters/datecs.h"
#include "converters/datecs_family.h"
#include "converters/fiscal_wire.h"

namespace zorvane {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Receipt names are padded with blanks to 24 characters, as "Apa plata" is in its row, and longer
// names are cut to the same width.
const std::string kPaine = "Paine                   ";  // 24 characters
// VAT rates given with the FiscalWire dialect. A sale's "N%" group is the place of its rate in
// this list, so 19.00% gives group 1 and 9% gives group 2, while a rate not in the list, such as
// 21%, gives group 5.
const std::string kRates = "19.00|9.00|5.00|0.00|0.00";

// One table row. fiscalWire picks the dialect and the rates, and noMap goes to the converter's
// first option, where it keeps payment numbers as given. commands lists the expected command files
// as CommandLines writes them.
struct LineCase {
  const char* name;
  bool fiscalWire;
  bool noMap;
  std::vector<std::string> input;
  std::vector<std::string> receipt;  // without the closing "P|0|0"
  std::vector<std::string> commands = {};
  friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

// Flattens each command file into one string, with "cash " or "report " before its line, so a
// whole expected list can be compared at once. Every kind other than Cash is written as a report.
std::vector<std::string> CommandLines(const DatecsConversion& conversion) {
  std::vector<std::string> lines;
  for (const CommandFile& command : conversion.commands)
    lines.push_back(std::string(command.kind == CommandFile::Cash ? "cash " : "report ") + command.line);
  return lines;
}

class DatecsLinesTest : public testing::TestWithParam<LineCase> {};

TEST_P(DatecsLinesTest, GivesTheNativeLines) {
  const LineCase& c = GetParam();
  // The options are the no-mapping flag, the serial echoed in answer lines (left empty here) and
  // the rate list, which only FiscalWire gets.
  const DatecsConversion conversion = ConvertDatecsLines(c.input, c.fiscalWire ? kFiscalWireDialect : kDatecsDialect,
                                                         {c.noMap, "", c.fiscalWire ? kRates : ""});
  std::vector<std::string> receipt = c.receipt;
  // Every conversion ends with the closing "P|0|0", even one with no sale, such as the cash and
  // report rows whose expected receipt is empty.
  receipt.push_back("P|0|0");
  EXPECT_THAT(conversion.receipt, ElementsAreArray(receipt));
  EXPECT_THAT(CommandLines(conversion), ElementsAreArray(c.commands));
  // One answer line for each input line, dropped and empty lines included.
  EXPECT_EQ(conversion.answer.size(), c.input.size());
}

// Datecs rows. A price without a point is read as hundredths (250 gives 2.50, 5 gives 0.05), and
// one with a point or comma is kept as written. A sale's fifth field is the department and its
// last is the group, so "S;Paine;2.5;2;3;;2" gives group 2 and department 3. A negative quantity
// or price turns the sale into an "S" void line with positive values. A C line rewrites the last
// sale: kind 1 is a percent discount, 0 a percent surcharge, 3 an amount discount and 2 an amount
// surcharge, so "C;3;0.5" gives -0.5 with flag 1.
const LineCase kDatecsCases[] = {
    {"PriceWithoutPointInHundredths",
     false,
     false,
     {"S;Paine;250;1.000;1;;1"},
     {"V|" + kPaine + "|1|2.50|1.000|0|0|1"}},
    {"PriceWithPointAsItStands", false, false, {"S;Paine;2.5;2;3;;2"}, {"V|" + kPaine + "|2|2.5|2|0|0|3"}},
    {"PriceWithDecimalCommaAsItStands", false, false, {"S;Paine;2,50;1;0;;1"}, {"V|" + kPaine + "|1|2,50|1|0|0|0"}},
    {"SmallPriceInHundredths", false, false, {"S;Paine;5;1;0;;1"}, {"V|" + kPaine + "|1|0.05|1|0|0|0"}},
    {"VoidByQuantity", false, false, {"S;Paine;250;-1.000;1;;1"}, {"S|" + kPaine + "|1|2.50|1.000|1"}},
    {"VoidByPrice", false, false, {"S;Paine;-2.50;1;4;;2"}, {"S|" + kPaine + "|2|2.50|1|4"}},
    {"UnitAfterTheName", false, false, {"S;Paine;250;1;1;;1;;;kilogram;"}, {"V|" + kPaine + "`kil|1|2.50|1|0|0|1"}},
    {"BlankUnitLeftOut", false, false, {"S;Paine;250;1;1;;1;;;   ;"}, {"V|" + kPaine + "|1|2.50|1|0|0|1"}},
    {"LongNameCutByCharacters",
     false,
     false,
     {"S;\xC8\x98nitel de porc \xC8\x99i cartofi pr\xC4\x83jiti;100;1;0;;1"},
     {"V|\xC8\x98nitel de porc \xC8\x99i cartof|1|1.00|1|0|0|0"}},
    {"BarInANameBecomesABlank",
     false,
     false,
     {"S;Apa|plata;100;1;0;;1"},
     {"V|Apa plata               |1|1.00|1|0|0|0"}},
    {"PercentDiscountRewritesTheSale",
     false,
     false,
     {"S;Paine;250;1;12;;1", "C;1;10"},
     {"V|" + kPaine + "|1|2.50|1|-10|0|12"}},
    {"PercentAbove100InHundredths",
     false,
     false,
     {"S;Paine;250;1;1;;1", "C;0;1050"},
     {"V|" + kPaine + "|1|2.50|1|10.5|0|1"}},
    {"AmountDiscountRewritesTheSale",
     false,
     false,
     {"S;Paine;250;1;1;;1", "C;3;0.5"},
     {"V|" + kPaine + "|1|2.50|1|-0.5|1|1"}},
    {"AmountSurchargeRewritesTheSale",
     false,
     false,
     {"S;Paine;250;1;1;;1", "C;2;1.25"},
     {"V|" + kPaine + "|1|2.50|1|1.25|1|1"}},
    {"AdjustmentReachesTheSaleAcrossTextLines",
     false,
     false,
     {"S;Paine;250;1;1;;1", "P;Oferta;", "C;1;5"},
     {"V|" + kPaine + "|1|2.50|1|-5|0|1", "T|Oferta"}},
    {"LaterAdjustmentReplacesTheEarlierOne",
     false,
     false,
     {"S;Paine;250;1;1;;1", "C;1;5", "C;3;1"},
     {"V|" + kPaine + "|1|2.50|1|-1|1|1"}},
    {"PercentAfterSubtotal",
     false,
     false,
     {"S;Paine;250;1;1;;1", "T;4;", "C;1;10"},
     {"V|" + kPaine + "|1|2.50|1|0|0|1", "U|0|0", "U|1|-10"}},
    {"AmountAfterSubtotal",
     false,
     false,
     {"S;Paine;250;1;1;;1", "T;4;", "C;2;3"},
     {"V|" + kPaine + "|1|2.50|1|0|0|1", "U|0|0", "U|0|3"}},
    {"PercentWithoutSaleDropped", false, false, {"C;1;10", "S;Paine;250;1;1;;1"}, {"V|" + kPaine + "|1|2.50|1|0|0|1"}},
    {"AmountWithoutSaleDropped", false, false, {"C;3;1"}, {}},
    {"PercentOnGroup5Dropped", false, false, {"S;Paine;250;1;1;;5", "C;1;10"}, {"V|" + kPaine + "|5|2.50|1|0|0|1"}},
    {"PercentOnGroup7DroppedAlsoOnSubtotal",
     false,
     false,
     {"S;Paine;250;1;1;;7", "T;4;", "C;0;10"},
     {"V|" + kPaine + "|7|2.50|1|0|0|1", "U|0|0"}},
    {"AmountOnGroup5Taken", false, false, {"S;Paine;250;1;1;;5", "C;3;1"}, {"V|" + kPaine + "|5|2.50|1|-1|1|1"}},
    {"AdjustmentAfterVoidDropped", false, false, {"S;Paine;250;-1;1;;1", "C;3;1"}, {"S|" + kPaine + "|1|2.50|1|1"}},
    {"UnknownAdjustmentKindDropped",
     false,
     false,
     {"S;Paine;250;1;1;;1", "C;4;1"},
     {"V|" + kPaine + "|1|2.50|1|0|0|1"}},
    {"BuyerAsFirstLine",
     false,
     false,
     {"K;CUI:RO123|;Firma SRL|;Str. Mare 1|", "S;Paine;250;1;1;;1"},
     {"C|RO123|Firma SRL|Str. Mare 1|", "V|" + kPaine + "|1|2.50|1|0|0|1"}},
    {"BuyerNotFirstDropped",
     false,
     false,
     {"S;Paine;250;1;1;;1", "K;CUI:RO123;X;Y"},
     {"V|" + kPaine + "|1|2.50|1|0|0|1"}},
    {"BuyerTextAsFirstLine", false, false, {"P;CUI:RO9;Firma;Str 2;"}, {"C|RO9FirmaStr 2 |  | "}},
    {"TextFieldsUpToTheLastSeparator", false, false, {"P;Multumim;  ;Revino;Pierdut"}, {"T|Multumim", "T|Revino"}},
    {"TextWithBuyerMarkNotFirst",
     false,
     false,
     {"S;Paine;250;1;1;;1", "P;CUI:RO9;"},
     {"V|" + kPaine + "|1|2.50|1|0|0|1", "T|CUI:RO9"}},
    {"PaymentTypes",
     false,
     false,
     {"T;0;1000", "T;1;5.5", "T;2;1000", "T;3;1,5", "T;5;100", "T;6;100", "T;7;100", "T;8;100", "T;9;100", "T;0;"},
     {"P|0|10.00", "P|1|5.50", "P|3|10.00", "P|4|1.50", "P|5|1.00", "P|6|1.00", "P|7|1.00", "P|8|1.00", "P|0|0.00"}},
    {"PaymentTypesWithoutMapping",
     false,
     true,
     {"T;2;1000", "T;3;1000", "T;4;", "T;5;100"},
     {"P|2|10.00", "P|3|10.00", "U|0|0", "P|5|1.00"}},
    {"CashInAndOut", false, false, {"I;0;100.00", "I;1;20", "I;2;5"}, {}, {"cash +|100.00", "cash -|20"}},
    {"Reports", false, false, {"Z;1", "Z;0", "Z;2"}, {}, {"report Z", "report X"}},
    {"DatecsKnowsNoSubtotalOrXLine", false, false, {"L", "X"}, {}},
    {"UnknownAndEmptyLinesDropped", false, false, {"", "Q;1;2", "#x"}, {}},
    {"LowerCaseCommands",
     false,
     false,
     {"s;Paine;250;1;1;;1", "t;1;250"},
     {"V|" + kPaine + "|1|2.50|1|0|0|1", "P|1|2.50"}},
};
// Each test is named after its row. In these rows "T;4;" is the subtotal, written "U|0|0", and a
// later C line becomes a U line ("U|1|-10" for a percent discount, "U|0|3" for an amount
// surcharge). Payment types 0, 1, 2 and 3 map to 0, 1, 3 and 4, types 5 to 8 stay as they are, and
// 9 is dropped; with noMap the given number is kept.
INSTANTIATE_TEST_SUITE_P(Datecs, DatecsLinesTest, testing::ValuesIn(kDatecsCases),
                         [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// FiscalWire rows. The group may be a VAT percent looked up in kRates, "L" is the subtotal and "X"
// asks for an X report. The payment table maps 2 to 3, 3 to 4, and both 4 and 5 to 5; it keeps 0,
// 1 and 6 to 9, and drops 10. With noMap, 0 to 3 stay, 4 and 5 give 4, and 6 to 9 each go one
// lower.
const LineCase kFiscalWireCases[] = {
    {"VatPercentLookedUp",
     true,
     false,
     {"S;Paine;250;1;1;;9%", "S;Paine;250;1;1;;19.00%", "S;Paine;250;1;1;;0.00%"},
     {"V|" + kPaine + "|2|2.50|1|0|0|1", "V|" + kPaine + "|1|2.50|1|0|0|1", "V|" + kPaine + "|4|2.50|1|0|0|1"}},
    {"VatPercentNotFoundOrZeroIsGroup5",
     true,
     false,
     {"S;Paine;250;1;1;;21%", "S;Paine;250;1;1;;0%"},
     {"V|" + kPaine + "|5|2.50|1|0|0|1", "V|" + kPaine + "|5|2.50|1|0|0|1"}},
    {"VatWithoutPercentAsGiven", true, false, {"S;Paine;250;1;1;;3"}, {"V|" + kPaine + "|3|2.50|1|0|0|1"}},
    {"PercentOnLookedUpGroup5Dropped",
     true,
     false,
     {"S;Paine;250;1;1;;21%", "C;1;10"},
     {"V|" + kPaine + "|5|2.50|1|0|0|1"}},
    {"SubtotalLineThenPercent",
     true,
     false,
     {"S;Paine;250;1;1;;9%", "L", "C;1;10"},
     {"V|" + kPaine + "|2|2.50|1|0|0|1", "U|0|0", "U|1|-10"}},
    {"AdjustmentAfterPaymentRewritesTheSale",
     true,
     false,
     {"S;Paine;250;1;1;;9%", "T;0;100", "C;3;1"},
     {"V|" + kPaine + "|2|2.50|1|-1|1|1", "P|0|1.00"}},
    {"LongDepartmentRewritten", true, false, {"S;Paine;250;1;123;;1", "C;1;5"}, {"V|" + kPaine + "|1|2.50|1|-5|0|123"}},
    {"PaymentTable",
     true,
     false,
     {"T;0;1", "T;1;1", "T;2;1", "T;3;1", "T;4;1", "T;5;1", "T;6;1", "T;7;1", "T;8;1", "T;9;1", "T;10;1"},
     {"P|0|0.01", "P|1|0.01", "P|3|0.01", "P|4|0.01", "P|5|0.01", "P|5|0.01", "P|6|0.01", "P|7|0.01", "P|8|0.01",
      "P|9|0.01"}},
    {"PaymentTableWithoutMapping",
     true,
     true,
     {"T;0;1", "T;1;1", "T;2;1", "T;3;1", "T;4;1", "T;5;1", "T;6;1", "T;7;1", "T;8;1", "T;9;1"},
     {"P|0|0.01", "P|1|0.01", "P|2|0.01", "P|3|0.01", "P|4|0.01", "P|4|0.01", "P|5|0.01", "P|6|0.01", "P|7|0.01",
      "P|8|0.01"}},
    {"Buyer", true, false, {"K;CUI:RO123;Firma;Str"}, {"C|RO123"}},
    {"BuyerText", true, false, {"P;CUI:RO9;Firma SRL;Str 2;"}, {"C|RO9 | Firma SRL|"}},
    {"XLineAsksForAnXReport", true, false, {"X", "Z;1"}, {}, {"report X", "report Z"}},
};
INSTANTIATE_TEST_SUITE_P(FiscalWire, DatecsLinesTest, testing::ValuesIn(kFiscalWireCases),
                         [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(DatecsAnswerTest, EchoesEveryLineWithTheSerialAndACounterFrom1To9Then0) {
  // The placeholder after "S,1," and "T,1," is replaced by the serial from the options, while Q
  // has no header and is echoed bare.
  std::vector<std::string> input = {"S,1,______,_,__;Paine;250;1.000;1;;1", "Q"};
  // Nine payments bring the input to 11 lines, enough to wrap the counter.
  for (int i = 0; i < 9; ++i) input.push_back("T,1,______,_,__;0;100;");
  const DatecsConversion conversion = ConvertDatecsLines(input, kDatecsDialect, {false, "DT123456", ""});
  ASSERT_EQ(conversion.answer.size(), 11u);
  // Each answer is the command head, the counter, "Ok" and the command's fields. In this S answer
  // the field after the last separator is not echoed.
  EXPECT_EQ(conversion.answer[0], "S,1,DT123456;1;Ok;Paine;250;1.000;1;;");
  EXPECT_EQ(conversion.answer[1], "Q;2;Ok;");
  EXPECT_EQ(conversion.answer[8], "T,1,DT123456;9;Ok;0;100;");
  // Index 9 is the tenth answer, so the counter that ran from 1 to 9 wraps to 0, and the eleventh
  // answer goes back to 1.
  EXPECT_EQ(conversion.answer[9], "T,1,DT123456;0;Ok;0;100;");
  EXPECT_EQ(conversion.answer[10], "T,1,DT123456;1;Ok;0;100;");
}

TEST(DatecsDroppedLinesTest, EveryDroppedLineHasItsReasonAndEmptyLinesNone) {
  const DatecsConversion conversion =
      ConvertDatecsLines({"C;1;10", "", "Q;1", "S;Paine;250;1;1;;1", "K;CUI:RO1;;", "T;9;1"}, kDatecsDialect, {});
  // Each reason is a Romanian text with the line appended. The empty line and the valid sale leave
  // none, so six lines give four reasons.
  EXPECT_THAT(conversion.dropped,
              ElementsAre("procent fara vanzare: C;1;10", "comanda necunoscuta: Q;1",
                          "cumparator care nu este pe prima linie: K;CUI:RO1;;", "tip de plata necunoscut: T;9;1"));
  // HasReceipt is false when only a report was asked for and true for a lone text line, although
  // both receipts end with "P|0|0".
  EXPECT_FALSE(ConvertDatecsLines({"Z;1"}, kDatecsDialect, {}).HasReceipt());
  EXPECT_TRUE(ConvertDatecsLines({"P;Text;"}, kDatecsDialect, {}).HasReceipt());
}

struct HundredthsCase {
  const char* digits;
  const char* text;
};

TEST(DatecsHundredthsTest, WholeNumbersOfHundredthsWithTwoDecimals) {
  // Leading digits count as hundredths and the rest of the text is ignored, so "12abc" gives 0.12.
  // An empty text gives 0.00, and 100000000000, past the 32-bit range, still gives 1000000000.00.
  for (const HundredthsCase c : {HundredthsCase{"250", "2.50"},
                                 {"5", "0.05"},
                                 {"0", "0.00"},
                                 {"", "0.00"},
                                 {"-5", "-0.05"},
                                 {"100000000000", "1000000000.00"},
                                 {"12abc", "0.12"}}) {
    EXPECT_EQ(HundredthsText(c.digits), c.text) << c.digits;
  }
}

TEST(DatecsBuyerOrderTest, BuyerLinesMoveFirstWhenNotAtTheStart) {
  std::vector<std::string> lines = {"S;Paine;250;1;1;;1", "K;CUI:RO1;;", "T;0;;"};
  // Returns true when a K line was moved to the front. The raw CRLF text is passed along with its
  // lines split already.
  EXPECT_TRUE(MoveBuyerLinesFirst("S;Paine;250;1;1;;1\r\nK;CUI:RO1;;\r\nT;0;;\r\n", lines));
  EXPECT_THAT(lines, ElementsAre("K;CUI:RO1;;", "S;Paine;250;1;1;;1", "T;0;;"));
  std::vector<std::string> first = {"K;CUI:RO1;;", "S;Paine;250;1;1;;1"};
  // The result is false when the buyer already leads and false with no K line at all, and in that
  // case the lines stay as they were.
  EXPECT_FALSE(MoveBuyerLinesFirst("K;CUI:RO1;;\r\nS;Paine;250;1;1;;1\r\n", first));
  std::vector<std::string> none = {"S;Paine;250;1;1;;1"};
  EXPECT_FALSE(MoveBuyerLinesFirst("S;Paine;250;1;1;;1", none));
  EXPECT_THAT(none, ElementsAre("S;Paine;250;1;1;;1"));
}

}  // namespace
}  // namespace zorvane
