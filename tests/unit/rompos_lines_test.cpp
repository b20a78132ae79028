// The ROMPOS line grammar: item lines (BEL, name, quantity, price, VAT code, discount
// percent) and payment lines (code and amount pairs) and the native receipt lines they give.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "converters/rompos.h"
#include "receipts/native_check.h"

namespace zorvane {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// A name as the native line carries it: padded with blanks to 42 characters.
std::string Name42(const std::string& name, std::size_t characters) { return name + std::string(42 - characters, ' '); }

const std::string kPaine = Name42("Paine", 5);

struct LineCase {
  const char* name;
  std::vector<std::string> input;
  std::vector<std::string> receipt;  // without the closing "P|0|0"
  friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

class RomposLinesTest : public testing::TestWithParam<LineCase> {};

TEST_P(RomposLinesTest, GivesTheNativeLines) {
  const LineCase& c = GetParam();
  std::vector<std::string> receipt = c.receipt;
  receipt.push_back("P|0|0");
  EXPECT_THAT(ConvertRomposLines(c.input).receipt, ElementsAreArray(receipt));
}

const LineCase kCases[] = {
    {"Sale", {"\aPaine\t2\t45000\tA"}, {"V|" + kPaine + "|1|4.50|2.000|0|0"}},
    {"VoidByQuantity", {"\aPaine\t-1\t45000\tA"}, {"S|" + kPaine + "|1|4.50|1.000"}},
    {"VoidByPrice", {"\aPaine\t1.5\t-45000\tB"}, {"S|" + kPaine + "|2|4.50|1.500"}},
    {"MinusAsVatCodeIsAVoidOfGroup0", {"\aPaine\t1\t45000\t-"}, {"S|" + kPaine + "|0|4.50|1.000"}},
    // The record holds 24 characters of the name, the BEL mark among them.
    {"LongNameCutTo24CharactersWithItsMark",
     {"\a\xC8\x98ni\xC8\x9B"
      "el de porc \xC8\x99i cartofi pr\xC4\x83jit\xC8\x9Bi\t1\t100000\t1"},
     {"V|" +
      Name42("\xC8\x98ni\xC8\x9B"
             "el de porc \xC8\x99i carto",
             23) +
      "|1|10.00|1.000|0|0"}},
    {"ControlCharactersLeftOutOfTheName",
     {"\aPa\ain\x01"
      "e\x7F\t1\t10000\t1"},
     {"V|" + kPaine + "|1|1.00|1.000|0|0"}},
    {"BarInANameBecomesABlank", {"\aApa|plata\t1\t10000\t1"}, {"V|" + Name42("Apa plata", 9) + "|1|1.00|1.000|0|0"}},
    {"VatCodes",
     {"\aPaine\t1\t10000\tA", "\aPaine\t1\t10000\tb", "\aPaine\t1\t10000\tE", "\aPaine\t1\t10000\t3",
      "\aPaine\t1\t10000\tBA", "\aPaine\t1\t10000\t", "\aPaine\t1\t10000\tJ", "\aPaine\t1\t10000\t|"},
     {"V|" + kPaine + "|1|1.00|1.000|0|0", "V|" + kPaine + "|2|1.00|1.000|0|0", "V|" + kPaine + "|5|1.00|1.000|0|0",
      "V|" + kPaine + "|3|1.00|1.000|0|0", "V|" + kPaine + "|2|1.00|1.000|0|0", "V|" + kPaine + "|0|1.00|1.000|0|0",
      "V|" + kPaine + "|:|1.00|1.000|0|0", "V|" + kPaine + "| |1.00|1.000|0|0"}},
    // Ten-thousandths of the price below a hundredth are dropped; quantities are rounded.
    {"PriceHundredthsAndQuantityThousandths",
     {"\aPaine\t1.2345\t45099\t1", "\aPaine\t1,5\t99\t1", "\aPaine\t0.0004\t100\t1"},
     {"V|" + kPaine + "|1|4.50|1.235|0|0", "V|" + kPaine + "|1|0.00|1.500|0|0", "V|" + kPaine + "|1|0.01|0.000|0|0"}},
    {"EmptyRecordSkipped",
     {"\a\t0\t0\t0", "\a   \t0.0001\t99\t0", "\a", "\a\t0\t0\t1"},
     {"V|" + Name42("", 0) + "|1|0.00|0.000|0|0"}},
    {"DiscountLowersTheSubtotal", {"\aPaine\t2\t45000\tA\t10"}, {"V|" + kPaine + "|1|4.50|2.000|0|0", "U|0|-0.90|1"}},
    // 1.25 x 2 % is 0.025 and 0.05 x 10 % is 0.005: halves, rounded away from zero.
    {"DiscountRoundedHalfAwayFromZero",
     {"\aPaine\t1\t12500\t1\t2", "\aPaine\t1\t500\t2\t10", "\aPaine\t1\t500\t2\t9.99"},
     {"V|" + kPaine + "|1|1.25|1.000|0|0", "U|0|-0.03|1", "V|" + kPaine + "|2|0.05|1.000|0|0", "U|0|-0.01|2",
      "V|" + kPaine + "|2|0.05|1.000|0|0", "U|0|0.00|2"}},
    // 3.99 x 3 x 12.5 % is 1.49625; 9.99 x 0.333 x 33.33 % is 1.10877...
    {"DiscountOfAFractionalPercent",
     {"\aPaine\t3\t39900\t1\t12.5", "\aPaine\t3\t39900\t1\t12,5", "\aPaine\t0.333\t99900\t1\t33.33"},
     {"V|" + kPaine + "|1|3.99|3.000|0|0", "U|0|-1.50|1", "V|" + kPaine + "|1|3.99|3.000|0|0", "U|0|-1.50|1",
      "V|" + kPaine + "|1|9.99|0.333|0|0", "U|0|-1.11|1"}},
    {"VoidTakesItsDiscountBack",
     {"\aPaine\t2\t45000\tA\t10", "\aPaine\t-1\t45000\tA\t10"},
     {"V|" + kPaine + "|1|4.50|2.000|0|0", "U|0|-0.90|1", "S|" + kPaine + "|1|4.50|1.000", "U|0|0.45|1"}},
    {"NoDiscountForZeroOrText",
     {"\aPaine\t1\t10000\t1\t0", "\aPaine\t1\t10000\t1\t0.00", "\aPaine\t1\t10000\t1\tzece"},
     {"V|" + kPaine + "|1|1.00|1.000|0|0", "V|" + kPaine + "|1|1.00|1.000|0|0", "V|" + kPaine + "|1|1.00|1.000|0|0"}},
    // Written whole: the native check refuses what the printer cannot take.
    {"OversizeValuesWrittenWhole",
     {"\aPaine\t1234567.8\t12345678900\t1", "x\tC\t1000000000000\tA\t99999999999999999999999"},
     {"V|" + kPaine + "|1|1234567.89|1234567.800|0|0", "P|0|100000000.00", "P|1|100000000000000.00"}},
    {"DiscountOfOversizeValuesKeptWithinRange",
     {"\aPaine\t99999999999999999999\t99999999999999999999\t1\t99999999999999999999"},
     {"V|" + kPaine + "|1|100000000000000.00|1000000000000000.000|0|0", "U|0|-10000000000000000.00|1"}},
    {"TextInNumericFieldsIsZero",
     {"\aPaine\tdoi\tpatru\tA", "x\tC\tzece"},
     {"V|" + kPaine + "|1|0.00|0.000|0|0", "P|0|0.00"}},
    {"PaymentPairsInOrder",
     {"x\tC\t100000\tA\t50000", "\tE\t20000\tN\t10000"},
     {"P|0|10.00", "P|1|5.00", "P|3|2.00", "P|4|1.00"}},
    {"PaymentCodesComparedExactly", {"x\tc\t100000\ta\t1\t C\t1\tA\t50000"}, {"P|1|5.00"}},
    {"LinesWithoutPaymentsGiveNothing", {"", "Total", "x\t", "x\t\t"}, {}},
};
INSTANTIATE_TEST_SUITE_P(Rompos, RomposLinesTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(RomposDroppedLinesTest, UnknownPaymentCodesAndLinesWithoutPaymentsHaveTheirReason) {
  const NativeConversion conversion =
      ConvertRomposLines({"", "Total", "x\tC\t100\tc\t200\t\t", "\a\t0\t0\t0", "\aPaine\t1\t100\tA"});
  EXPECT_THAT(conversion.dropped,
              ElementsAre("linie fara plati: Total", "cod de plata necunoscut c: x\tC\t100\tc\t200\t\t"));
  EXPECT_TRUE(conversion.HasReceipt());
  EXPECT_FALSE(ConvertRomposLines({"Total", "\a\t0\t0\t0"}).HasReceipt());
  EXPECT_THAT(ConvertRomposLines({}).dropped, IsEmpty());
}

// Values are never cut to the record's widths: what the printer cannot take is refused
// by the check of the native file, what it can is printed as written.
TEST(RomposLimitsTest, ValuesBeyondTheRecordWidthsArePrintedOrRefusedNeverCut) {
  struct Case {
    std::vector<std::string> input;
    const char* fault;  // empty: the receipt can be printed
  };
  for (const Case& c :
       {Case{{"\aPaine\t1\t12345678900\t1", "x\tC\t12345678900"}, ""},
        Case{{"\aPaine\t1234567.8\t10000\t1"}, "linia 1: cantitate 1234567.800 in afara limitelor"},
        Case{{"\aPaine\t1\t1000000000000000\t1"}, "linia 1: pret 100000000000.00 in afara limitelor"},
        Case{{"\aPaine\t1\t10000\t1", "x\tA\t1000000000000000"}, "linia 2: suma 100000000000.00 in afara limitelor"}}) {
    const std::vector<std::string> receipt = ConvertRomposLines(c.input).receipt;
    EXPECT_EQ(ReceiptFault(receipt), c.fault) << testing::PrintToString(receipt);
  }
}

}  // namespace
}  // namespace zorvane
