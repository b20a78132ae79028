// The FiscalNet record grammar: the records of a file and the native receipt lines and
// command files they give, the discounts and markups on the line before them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "converters/datecs_family.h"
#include "converters/fiscal_net.h"

namespace zorvane {
namespace {

using testing::ElementsAreArray;

// The fields after S are name, price in hundredths, quantity in thousandths, unit, and two fields
// that reappear as the line's third and last fields. The two zeros before the last field hold the
// adjustment amount and its kind.
const std::string kPaine = "S^Paine^450^2000^buc^1^1";
const std::string kPaineLine = "V|Paine~buc|1|4.50|2.000|0|0|1";

// One record case: the input records, the expected receipt lines, the expected command lines, and
// how many records are dropped.
struct RecordCase {
  const char* name;
  std::vector<std::string> input;
  std::vector<std::string> receipt;
  std::vector<std::string> commands = {};
  std::size_t dropped = 0;
  friend void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }
};

// Prefixes each command with its kind, so kind and line are compared as one string.
std::vector<std::string> CommandLines(const NativeConversion& conversion) {
  std::vector<std::string> lines;
  for (const CommandFile& command : conversion.commands)
    lines.push_back(std::string(command.kind == CommandFile::Cash ? "cash " : "report ") + command.line);
  return lines;
}

class FiscalNetLinesTest : public testing::TestWithParam<RecordCase> {};

TEST_P(FiscalNetLinesTest, GivesTheNativeLines) {
  const RecordCase& c = GetParam();
  const NativeConversion conversion = ConvertFiscalNetLines(c.input);
  EXPECT_THAT(conversion.receipt, ElementsAreArray(c.receipt));
  EXPECT_THAT(CommandLines(conversion), ElementsAreArray(c.commands));
  EXPECT_EQ(conversion.dropped.size(), c.dropped) << testing::PrintToString(conversion.dropped);
}

// An adjustment applies only when the record just before it is a sale or ST; otherwise it is
// dropped. Percent gives kind 0 and value gives kind 1. A D negates and an M keeps the sign, and a
// zero discount gives 0.00. On a subtotal, a value adjustment takes the last S or VS record's
// final field as its group, and the group is empty if none came before. Payment type 1 becomes 0,
// 2 becomes 1, 0 becomes -1, and others pass as given. A CF line moves first and a second CF is
// dropped.
const RecordCase kCases[] = {
    {"Sale", {kPaine}, {kPaineLine}},
    {"PercentDiscountOnTheSale", {kPaine, "DP^1000"}, {"V|Paine~buc|1|4.50|2.000|-10.00|0|1"}},
    {"PercentMarkupOnTheSale", {kPaine, "MP^250"}, {"V|Paine~buc|1|4.50|2.000|2.50|0|1"}},
    {"ValueDiscountOnTheSale", {kPaine, "DV^500"}, {"V|Paine~buc|1|4.50|2.000|-5.00|1|1"}},
    {"ValueMarkupOnTheSale", {kPaine, "MV^125"}, {"V|Paine~buc|1|4.50|2.000|1.25|1|1"}},
    {"ZeroDiscountWithoutMinus", {kPaine, "DP^0"}, {"V|Paine~buc|1|4.50|2.000|0.00|0|1"}},
    {"NegativeDiscountRaises", {kPaine, "DV^-500"}, {"V|Paine~buc|1|4.50|2.000|5.00|1|1"}},
    {"ValueDiscountOnTheSubtotalWithTheLastSalesGroup", {kPaine, "ST", "DV^500"}, {kPaineLine, "U|0|-5.00|1"}},
    {"ValueMarkupOnTheSubtotalWithTheLastVoidsGroup",
     {"S^Apa^100^1000^buc^2^0", "VS^Vin^100^1000^sticla^3^0", "ST", "MV^100"},
     {"V|Apa~buc|2|1.00|1.000|0|0|0", "S|Vin~sticla|3|1.00|1.000|0", "U|0|1.00|3"}},
    {"ValueDiscountOnTheSubtotalBeforeAnySale", {"ST", "DV^500"}, {"U|0|-5.00|"}},
    {"PercentMarkupOnTheSubtotal", {kPaine, "ST", "MP^250"}, {kPaineLine, "U|1|2.50"}},
    {"PercentDiscountOnTheSubtotal", {kPaine, "ST", "DP^1000"}, {kPaineLine, "U|1|-10.00"}},
    {"PlainSubtotal", {kPaine, "ST"}, {kPaineLine, "U|0|0"}},
    {"Void", {"VS^Paine^450^1000^buc^1^2"}, {"S|Paine~buc|1|4.50|1.000|2"}},
    {"VoidIsNotAdjusted", {"VS^Paine^450^1000^buc^1^2", "DP^1000"}, {"S|Paine~buc|1|4.50|1.000|2"}, {}, 1},
    {"SecondAdjustmentIgnored", {kPaine, "DP^1000", "MV^100"}, {"V|Paine~buc|1|4.50|2.000|-10.00|0|1"}, {}, 1},
    {"AdjustmentAfterARecordGivingNothingIgnored", {kPaine, "VB^1", "DP^1000"}, {kPaineLine}, {}, 2},
    {"AdjustmentAfterAnUnknownRecordIgnored", {kPaine, "QQ", "DV^100"}, {kPaineLine}, {}, 2},
    {"AdjustmentAfterATextLineIgnored", {kPaine, "TL^Oferta", "DP^1000"}, {kPaineLine, "T|Oferta"}, {}, 1},
    {"AdjustmentAfterCashInIgnored", {kPaine, "I^5.00", "DP^1000"}, {kPaineLine}, {"cash +|5.00"}, 1},
    {"AdjustmentFirstIgnored", {"MP^1000", kPaine}, {kPaineLine}, {}, 1},
    {"AdjustmentAfterAnEmptyLineIgnored", {kPaine, "", "DP^1000"}, {kPaineLine}, {}, 1},
    {"PaymentTypeOneIsCash", {kPaine, "P^1^1000"}, {kPaineLine, "P|0|10.00"}},
    {"PaymentTypeTwoIsCard", {"P^2^250"}, {"P|1|2.50"}},
    {"PaymentTypeThreeAndUpAsGiven", {"P^3^1000", "P^9^5"}, {"P|3|10.00", "P|9|0.05"}},
    {"PaymentTypeZeroBecomesMinusOne", {"P^0^100"}, {"P|-1|1.00"}},
    {"CashInAndOutAsReceived", {"I^50.00", "O^ 20 "}, {}, {"cash +|50.00", "cash -|20"}},
    {"Reports", {"X", "Z^1"}, {}, {"report X", "report Z"}},
    {"BuyerLine", {"CF^RO123", kPaine}, {"C|RO123| | | ", kPaineLine}},
    {"BuyerLineMovedFirst", {kPaine, "CF^RO123", "P^1^0"}, {"C|RO123| | | ", kPaineLine, "P|0|0.00"}},
    {"SecondBuyerLineDropped", {"CF^RO1", "CF^RO2", kPaine}, {"C|RO1| | | ", kPaineLine}, {}, 1},
    {"RecordsWithoutEffect", {"VB^1", "DS^x", "MD", "QQ^1^2"}, {}, {}, 4},
    {"TextLine", {"TL^Multumim ^ pentru"}, {"T|Multumim "}},
    {"BarsInTextsBecomeBlanks",
     {"S^Apa|plata^100^1000^b|c^1|2^3", "TL^a|b", "CF^RO|1"},
     {"C|RO 1| | | ", "V|Apa plata~b c|1 2|1.00|1.000|0|0|3", "T|a b"}},
    {"NonNumericAmountsAndQuantitiesAreZero",
     {"S^Paine^abc^x^buc^1^1", "DV^y", "P^1^z"},
     {"V|Paine~buc|1|0.00|0.000|0.00|1|1", "P|0|0.00"}},
    {"LowerCaseCodesWithBlanks",
     {" s ^Paine^450^2000^buc^1^1", "dp^1000", " st", "mp^100", "vs ^A^1^1^u^1^0", "p^2^1", "tl^t", "cf^C", "x",
      " i ^1", "o^2", "z"},
     {"C|C| | | ", "V|Paine~buc|1|4.50|2.000|-10.00|0|1", "U|1|1.00", "S|A~u|1|0.01|0.001|0", "P|1|0.01", "T|t"},
     {"report X", "cash +|1", "cash -|2", "report Z"}},
    {"RomanianLettersKept",
     {"S^P\xC3\xA2ine \xC8\x99i ap\xC4\x83^250^1000^buc^1^1"},
     {"V|P\xC3\xA2ine \xC8\x99i ap\xC4\x83~buc|1|2.50|1.000|0|0|1"}},
    {"ShortRecordsGiveEmptyFields", {"S", "P"}, {"V|~||0.00|0.000|0|0|", "P|-1|0.00"}},
    {"Nothing", {}, {}},
};

// The name generator uses each case's name as the test name's suffix.
INSTANTIATE_TEST_SUITE_P(Records, FiscalNetLinesTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

TEST(FiscalNetLinesTest, DroppedRecordsSayWhy) {
  // Reasons come in record order. DP^5 has no sale before it, and only the second CF is dropped.
  const NativeConversion conversion = ConvertFiscalNetLines({"QQ^1", "VB", "DP^5", "CF^1", "CF^2"});
  EXPECT_THAT(conversion.dropped,
              ElementsAreArray({"cod necunoscut: QQ^1", "inregistrare fara efect: VB",
                                "ajustare fara vanzare sau subtotal inainte: DP^5", "al doilea cod fiscal: CF^2"}));
}

struct ScaledCase {
  std::int64_t units;
  int decimals;
  const char* text;
};

// The int64 extremes must print every digit, so the minimum with 3 decimals gives
// -9223372036854775.808. Negative values below one unit keep their sign, so -5 with 2 decimals
// gives -0.05.
TEST(ScaledTextTest, UnitsWithTheirDecimals) {
  for (const ScaledCase c : {ScaledCase{2000, 3, "2.000"},
                             {5, 3, "0.005"},
                             {-1500, 3, "-1.500"},
                             {0, 3, "0.000"},
                             {-5, 2, "-0.05"},
                             {std::numeric_limits<std::int64_t>::min(), 3, "-9223372036854775.808"},
                             {std::numeric_limits<std::int64_t>::max(), 2, "92233720368547758.07"}}) {
    EXPECT_EQ(ScaledText(c.units, c.decimals), c.text) << c.units;
  }
}

}  // namespace
}  // namespace zorvane
