// The fixed-position lines of Karat, Zeka and FprWin files: the native receipt lines
// and cash command files they give, the lines that cannot be read (the whole file is
// refused), and the reordering of a file that names its buyer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "converters/fixed_position.h"
#include "converters/native_conversion.h"

namespace zorvane {
namespace {

using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

// A sale line: "*", the name, one character between, and the block of 21: price (8),
// price kind, quantity (9, thousandths), VAT group, department, one more character.
std::string Sale(const std::string& name, const std::string& block) { return "*" + name + " " + block; }

// "R" lines: the type at position 3, the amount at 14 to 21.
std::string R(const std::string& type, const std::string& amount) { return "R " + type + "          " + amount; }

// "T" lines: the type at position 11, the amount at 14 to 21.
std::string T(const std::string& type, const std::string& amount) { return "T         " + type + "  " + amount; }

// Pads a name with blanks to 42 characters. The caller gives the count in characters, not bytes,
// because each Romanian letter takes two UTF-8 bytes: "Pâine și apă" is 12 characters but 15
// bytes, so it gets 30 blanks. A count above 42 wraps the size_t subtraction, and std::string then
// throws length_error.
std::string Padded(const std::string& name, std::size_t characters) { return name + std::string(42 - characters, ' '); }

// The name field that a sale of "Paine" (5 characters) gives: "Paine" followed by 37 blanks.
const std::string kPaine = Padded("Paine", 5);

// One accepted file: its lines after the header, the receipt lines, cash command lines and drop
// messages it should give, and the flag passed as the second argument of ConvertFixedLines. The
// flag cases show payment types kept as written instead of mapped.
struct LineCase {
  const char* name;
  bool noMap;
  std::vector<std::string> input;    // after the header
  std::vector<std::string> receipt;  // without the closing "P|0|0"
  // Defaulted so cases that give no command files or dropped lines can leave these out.
  std::vector<std::string> commands = {};
  std::vector<std::string> dropped = {};
  // Lets gtest print the case name in failures instead of dumping the struct's bytes.
  friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

class FixedLinesTest : public testing::TestWithParam<LineCase> {};

// The header "KARAT" is prepended here, so case inputs omit it. The expected receipt gets the
// closing "P|0|0" appended, so cases list only what their lines give.
TEST_P(FixedLinesTest, GivesTheNativeLines) {
  const LineCase& c = GetParam();
  std::vector<std::string> lines{"KARAT"};
  lines.insert(lines.end(), c.input.begin(), c.input.end());
  const FixedConversion conversion = ConvertFixedLines(lines, c.noMap);
  // An empty unreadable message is how the conversion reports an accepted file.
  EXPECT_EQ(conversion.unreadable, "");
  std::vector<std::string> receipt = c.receipt;
  receipt.push_back("P|0|0");
  EXPECT_THAT(conversion.receipt, ElementsAreArray(receipt));
  std::vector<std::string> commands;
  // Every command file these cases give must be a Cash command. Only its line is compared, in
  // order.
  for (const CommandFile& command : conversion.commands) {
    EXPECT_EQ(command.kind, CommandFile::Cash);
    commands.push_back(command.line);
  }
  EXPECT_THAT(commands, ElementsAreArray(c.commands));
  EXPECT_THAT(conversion.dropped, ElementsAreArray(c.dropped));
}

// Worked block "00000250200000150010 ": price 00000250, kind 2 (hundredths) gives 2.50. Quantity
// 000001500 in thousandths gives 1.500, VAT group 1, department 0, which adds no department field.
// In "00000012000000100023X", kind 0 reads the price in whole units (12.00), and department 3 ends
// the line. Payment types are mapped 2→3, 6→7 and 8→9 unless the flag is set. "R -" and "R +"
// lines become command files, not receipt lines.
const LineCase kLineCases[] = {
    {"SaleInHundredthsQuantityInThousandths",
     false,
     {Sale("Paine", "00000250200000150010 ")},
     {"V|" + kPaine + "|1|2.50|1.500|0|0"}},
    {"SaleInWholeUnitsWithDepartment",
     false,
     {Sale("Paine", "00000012000000100023X")},
     {"V|" + kPaine + "|2|12.00|1.000|0|0|3"}},
    {"VoidWhereTheMinusReadsAsZero",
     false,
     {Sale("Paine", "00000250200-00100010 ")},
     {"S|" + kPaine + "|1|2.50|1.000|"}},
    {"VoidWithDepartment", false, {Sale("Paine", "000002502-0000100014-")}, {"S|" + kPaine + "|1|2.50|1.000|4"}},
    {"NameCutTo42Characters",
     false,
     {Sale("\xC8\x98nitel de porc \xC8\x99i cartofi pr\xC4\x83jiti cu sos \xC8\x9B"
           "ar\xC4\x83nesc",
           "00001000200000100010 ")},
     {"V|\xC8\x98nitel de porc \xC8\x99i cartofi pr\xC4\x83jiti cu sos \xC8\x9B|1|10.00|1.000|0|0"}},
    {"ShortNameWithRomanianLettersPaddedByCharacters",
     false,
     {Sale("P\xC3\xA2ine \xC8\x99i ap\xC4\x83", "00000250200000100010 ")},
     {"V|" + Padded("P\xC3\xA2ine \xC8\x99i ap\xC4\x83", 12) + "|1|2.50|1.000|0|0"}},
    {"BarInANameBecomesABlank",
     false,
     {Sale("Apa|plata", "00000100200000100010 ")},
     {"V|" + Padded("Apa plata", 9) + "|1|1.00|1.000|0|0"}},
    {"SaleWithoutName", false, {"*00000100200000100010 "}, {"V|" + Padded("", 0) + "|1|1.00|1.000|0|0"}},
    {"PaymentTypesMapped",
     false,
     {R("0", "00001000"), R("1", "00000250"), R("2", "00000001"), R("6", "00000100"), R("8", "00012345")},
     {"P|0|10.00", "P|1|2.50", "P|3|0.01", "P|7|1.00", "P|9|123.45"}},
    {"PaymentTypesKeptWithNoMapFprWin",
     true,
     {R("0", "00001000"), R("2", "00000001"), R("6", "00000100"), R("8", "00012345")},
     {"P|0|10.00", "P|2|0.01", "P|6|1.00", "P|8|123.45"}},
    {"TLinesPayToo", false, {T("1", "00000500"), T("6", "00000000")}, {"P|1|5.00", "P|7|0.00"}},
    {"TLineWithNoMapFprWin", true, {T("8", "00000500")}, {"P|8|5.00"}},
    {"LowerCaseCommands", false, {"r 1          00000100", "pBun venit"}, {"P|1|1.00", "T|Bun venit"}},
    {"CashOutAndInAsCommandFiles",
     false,
     {"R -00005000", Sale("Paine", "00000250200000100010 "), "R +00002550xyz"},
     {"V|" + kPaine + "|1|2.50|1.000|0|0"},
     {"-|50.00", "+|25.50"}},
    {"BuyerLineOnlyRightAfterTheHeader",
     false,
     {"PCUI:RO123|Firma SRL", "PCUI:RO456", "PMultumim|Va mai asteptam"},
     {"C|RO123|Firma SRL| |", "T|CUI:RO456", "T|Multumim Va mai asteptam"}},
    {"LowerCaseBuyerLine", false, {"pcui:RO123"}, {"C|RO123| |"}},
    {"SurchargeInWholeUnitsAndHundredths", false, {"+0000001201", "+0000001221"}, {"U|0|12.00|1", "U|0|0.12|1"}},
    {"DiscountNegated", false, {"-000000122  2", "-0000000002x3"}, {"U|0|-0.12|2", "U|0|0.00|3"}},
    {"BlanksBeforeTheCommandAndEmptyLines", false, {"  " + R("1", "00000100"), "", "   "}, {"P|1|1.00"}},
    {"UnknownLinesDroppedTheClosingLineSilently",
     false,
     {"Xceva", "END KARAT", "1234"},
     {},
     {},
     {"linie necunoscuta: Xceva", "linie necunoscuta: 1234"}},
};

// The fourth argument names each instance by its case name, so the names must stay unique and made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Karat, FixedLinesTest, testing::ValuesIn(kLineCases),
                         [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// Headers are matched after trimming blanks and tabs and regardless of case. "TREMOL" is accepted
// as well.
TEST(FixedHeaderTest, KaratZekaAndTremolHeadersAreTakenTrimmedInAnyCase) {
  for (const char* header : {"KARAT", "ZEKA", "TREMOL", " karat ", "Zeka\t"}) {
    // Same payment line for every header, so only the header varies between rounds.
    const FixedConversion conversion = ConvertFixedLines({header, R("0", "00000100")}, false);
    EXPECT_EQ(conversion.unreadable, "") << header;
    EXPECT_THAT(conversion.receipt, ElementsAreArray({"P|0|1.00", "P|0|0"})) << header;
  }
}

// Unlike LineCase, the lines include the header, so a wrong or missing header can be tested. The
// why field is a fragment matched as a substring, not the whole message.
struct UnreadableCase {
  const char* name;
  std::vector<std::string> lines;
  std::string why;
  friend void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }
};

class FixedUnreadableTest : public testing::TestWithParam<UnreadableCase> {};

// One line that cannot be read refuses the whole file: nothing of it is printed.
TEST_P(FixedUnreadableTest, RefusesTheWholeFile) {
  const FixedConversion conversion = ConvertFixedLines(GetParam().lines, false);
  EXPECT_THAT(conversion.unreadable, HasSubstr(GetParam().why));
  EXPECT_THAT(conversion.receipt, IsEmpty());
  EXPECT_THAT(conversion.commands, IsEmpty());
}

// Lengths decide several cases. R("1", "0000010") is 20 characters, one short of position 21.
// "+000000120" is 10 characters, while a surcharge such as "+0000001201" needs 11: value 00000012,
// kind 0, VAT 1.
INSTANTIATE_TEST_SUITE_P(
    Lines, FixedUnreadableTest,
    testing::Values(
        UnreadableCase{"UnknownHeader", {"DATECS", R("0", "00000100")}, "antetul \"DATECS\" nu este KARAT"},
        UnreadableCase{"NoHeader", {}, "antetul \"\""},
        UnreadableCase{"SaleTooShort",
                       {"KARAT", R("0", "00000100"), "*0000010020000010001"},
                       "linia 3 (*0000010020000010001): prea scurta pentru o vanzare"},
        UnreadableCase{"LetterInThePrice",
                       {"KARAT", Sale("Paine", "0000O250200000100010 ")},
                       "linia 2 (*Paine 0000O250200000100010 ): blocul"},
        UnreadableCase{"RomanianLetterInTheBlock",
                       {"ZEKA", Sale("Paine",
                                     "0000\xC8\x9B"
                                     "250200000100010")},
                       "blocul"},
        UnreadableCase{"UnknownPriceKind", {"KARAT", Sale("Paine", "00000250100000100010 ")}, "felul valorii \"1\""},
        UnreadableCase{"PaymentTypeNine", {"KARAT", R("9", "00000100")}, "tipul de plata 9 nu exista"},
        UnreadableCase{"PaymentTypeLetter", {"KARAT", R("x", "00000100")}, "pozitiile 3-3 nu sunt cifre"},
        UnreadableCase{"PaymentAmountCut", {"KARAT", R("1", "0000010")}, "prea scurta pentru pozitiile 14-21"},
        UnreadableCase{"PaymentAmountWithBlank", {"KARAT", R("1", "0000 100")}, "pozitiile 14-21 nu sunt cifre"},
        UnreadableCase{"TLineTypeBlank", {"KARAT", T(" ", "00000100")}, "pozitiile 11-11 nu sunt cifre"},
        UnreadableCase{"CashAmountCut", {"KARAT", "R -0000500"}, "prea scurta pentru pozitiile 4-11"},
        UnreadableCase{"SurchargeTooShort", {"KARAT", "+000000120"}, "prea scurta pentru un adaos"},
        UnreadableCase{"SurchargeKindUnknown", {"KARAT", "+0000001251"}, "felul valorii \"5\""},
        UnreadableCase{"DiscountValueWithABlank", {"KARAT", "-0000 01201"}, "pozitiile 2-9 nu sunt cifre"},
        UnreadableCase{"SurchargeVatNotADigit", {"KARAT", "+0000001200A"}, "pozitiile 12-12 nu sunt cifre"}),
    [](const testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.name); });

// An empty reordered list means the function must return false and leave the lines exactly as
// given.
struct ReorderCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::string> reordered;  // empty: left as it is
  friend void PrintTo(const ReorderCase& c, std::ostream* os) { *os << c.name; }
};

// Each line, including the last, is ended with CRLF. This gives the text form that
// KaratBuyerLinesFirst receives next to the lines.
std::string TextOf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append("\r\n");
  return text;
}

class KaratReorderTest : public testing::TestWithParam<ReorderCase> {};

// The reordering, and the same again on its own output: nothing more changes (a server
// killed after rewriting the input rewrites it again on its next start).
TEST_P(KaratReorderTest, PutsTheBuyerFirstOnce) {
  const ReorderCase& c = GetParam();
  std::vector<std::string> lines = c.lines;
  // The return value must be true exactly when the case expects a change. The lines vector is
  // rewritten in place.
  EXPECT_EQ(KaratBuyerLinesFirst(TextOf(lines), lines), !c.reordered.empty());
  EXPECT_THAT(lines, ElementsAreArray(c.reordered.empty() ? c.lines : c.reordered));
  const std::vector<std::string> once = lines;
  // A second run on the reordered lines must change nothing. Otherwise a rewrite repeated after a
  // restart would move lines again.
  EXPECT_FALSE(KaratBuyerLinesFirst(TextOf(lines), lines));
  EXPECT_THAT(lines, ElementsAreArray(once));
}

// BuyerLast shows "END KARAT" appended after the move. The Zeka case shows the header rewritten to
// KARAT, "PKARAT" lines removed and an existing "END KARAT" kept once. Files with an unknown
// header, or with the buyer mark before any header, are left unchanged.
INSTANTIATE_TEST_SUITE_P(
    Files, KaratReorderTest,
    testing::Values(ReorderCase{"NoBuyer", {"KARAT", R("0", "00000100")}, {}},
                    ReorderCase{
                        "BuyerLast",
                        {"KARAT", "*Paine 00000250200000100010 ", "PCUI:RO123", R("0", "00000100")},
                        {"KARAT", "PCUI:RO123", "*Paine 00000250200000100010 ", R("0", "00000100"), "END KARAT"}},
                    ReorderCase{"ZekaHeaderAndKaratLinesLeftOut",
                                {"ZEKA", "PMultumim", "PKARAT vechi", "PCUI:RO1", "END KARAT"},
                                {"KARAT", "PCUI:RO1", "PMultumim", "END KARAT"}},
                    ReorderCase{"AlreadyInOrder", {"KARAT", "PCUI:RO1", "PMultumim", "END KARAT"}, {}},
                    ReorderCase{"UnknownHeaderLeftForTheBadFolder", {"DATECS", "PMultumim", "PCUI:RO1"}, {}},
                    ReorderCase{"BuyerMarkAtTheVeryStart", {"CUI:RO1", "KARAT"}, {}}),
    [](const testing::TestParamInfo<ReorderCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvane
