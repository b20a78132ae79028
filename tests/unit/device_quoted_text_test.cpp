// Texts taken from files reach the virtual printer through the real command-string
// layer exactly as written, whatever quotes and "$" they hold; only the texts that
// are printed on the receipt or the display get ´ for an apostrophe.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "device/command_string.h"
#include "device/programming.h"
#include "device/receipt_operations.h"
#include "support/device_fixture.h"
#include "vprinter/state_file.h"
#include "vprinter/zekafp.h"

namespace zorvane {
namespace {

using testing::Contains;

// written is the text as a file gives it. PrintTo shows it, so a failing case names its text.
struct TextCase {
  const char* name;
  std::string written;
  std::string withAcute;  // the apostrophes replaced by ´
  friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.written; }
};

class QuotedTextTest : public testing_support::DeviceFixture, public testing::WithParamInterface<TextCase> {
 protected:
  // Each test gets a fresh virtual printer stored under the test folder. State reloads it from
  // disk, so every check sees what the printer kept.
  QuotedTextTest() { server.device.object = vprinter::CreateZekaFP(folder / "vprinter"); }

  vprinter::PrinterState State() const {
    vprinter::PrinterState state;
    // EXPECT rather than ASSERT lets a failed load still return a default state.
    EXPECT_TRUE(vprinter::LoadState(folder / "vprinter", state));
    return state;
  }
};

// The buyer line, barcode, pay type name and operator name keep the text as written. The item
// name, free text, display line and cash-in text get the acute.
TEST_P(QuotedTextTest, PrinterGetsTheTextAsWritten) {
  const std::string& text = GetParam().written;
  const std::string& printed = GetParam().withAcute;

  ASSERT_EQ(OpenSpecialFiscDocument(server, 1, "", "", "", "", "", "", text, 0), 0);
  ASSERT_TRUE(State().open);
  EXPECT_THAT(State().open->lines, Contains(text)) << "buyer line";
  ASSERT_EQ(SellFreeEx(server, text, 1, 1.00, 1, 0, 1), 0);
  EXPECT_EQ(State().open->items.back().name, printed);
  PrintText(server, text, 0);
  EXPECT_EQ(State().open->lines.back(), printed);
  PrintBarcode(server, text, 2, false);
  // The virtual printer starts a barcode line with its type, as "[COD 2] ".
  EXPECT_EQ(State().open->lines.back(), "[COD 2] " + text);
  ASSERT_EQ(Terminatebon(server, 0), 0);

  DisplayLine(server, text, 1);
  EXPECT_EQ(State().display[0], printed);
  ASSERT_EQ(OfficialSumsEx(server, 1, 0, 10.00, text), 0);
  EXPECT_THAT(State().journal.back().lines, Contains(printed)) << "cash-in text";
  SetPayTypeEU(server, 3, text, 0);
  EXPECT_EQ(State().payTypes[3].name, text);
  ChangeOperatorName(server, text);
  EXPECT_EQ(State().operators[0].name, text);
}

// The $-sequences must arrive literally, so the escape layer has to escape a $ itself, not only
// the quote.
INSTANTIATE_TEST_SUITE_P(Texts, QuotedTextTest,
                         testing::Values(TextCase{"DollarAndHexDigits", "REDUCERE $2500", "REDUCERE $2500"},
                                         TextCase{"Apostrophe", "CARD'S", "CARD\xC2\xB4S"},
                                         TextCase{"WrittenEscape", "$0041", "$0041"},
                                         TextCase{"TrailingDollar", "a$", "a$"},
                                         TextCase{"Both", "CARD'S $0027 $2500", "CARD\xC2\xB4S $0027 $2500"}),
                         [](const auto& info) { return std::string(info.param.name); });

// QuotedText wraps the text in single quotes and turns each quote and each $ into a $ followed by
// four digits.
TEST(QuotedTextFormTest, QuoteAndDollarTravelAsEscapes) {
  EXPECT_EQ(QuotedText("CARD'S $2500"), "'CARD$0027S $00242500'");
  EXPECT_EQ(QuotedText(""), "''");
}

}  // namespace
}  // namespace zorvane
