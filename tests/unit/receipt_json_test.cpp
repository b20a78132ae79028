// Receipts and cash movements posted as JSON: the native lines they become, and what
// is refused before anything is queued.
#include "http/receipt_json.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "receipts/native_check.h"

namespace zorvane {
namespace {

using Lines = std::vector<std::string>;

// A JSON body that must be accepted and the exact native lines it must become, in order.
struct ValidCase {
  // No name generator is given to this suite's instantiation, so gtest numbers the cases and this
  // name is what PrintTo shows in failure messages.
  const char* name;
  const char* body;
  Lines lines;
};

// Prints the case by its name alone, instead of the bytes of its body and lines.
void PrintTo(const ValidCase& c, std::ostream* os) { *os << c.name; }

class ReceiptJsonValidTest : public testing::TestWithParam<ValidCase> {};

// Lines come in a fixed order, buyer, items, adjustments, text, payments, whatever the order of
// the keys in the body, as the every part in order case checks with keys given in reverse.
TEST_P(ReceiptJsonValidTest, GivesTheNativeLines) {
  // Settings{} is used, so the VAT groups and payment types come out in the lines as written in
  // the body; the mapped case further down shows what settings change.
  const NativeRequest request = NativeReceiptFromJson(Json::parse(GetParam().body), Settings{});
  // An accepted body leaves both error and field empty.
  EXPECT_EQ(request.error, "");
  EXPECT_EQ(request.field, "");
  // Bars inside a value become spaces and control characters are left out (Cafea|mare followed by
  // CR, LF and DEL gives Cafea mare), so no value can add a field or a line; numbers print with
  // fixed decimals, so 0.3 and 0.29 give 0.300 and 0.29 and not the binary digits of the doubles.
  EXPECT_EQ(request.lines, GetParam().lines);
  // The accepted lines must also pass CheckNativeLines, the check the printer's lines go through.
  const ReceiptKind kind = CheckNativeLines(request.lines);
  // lines[0] exists because an accepted body has at least one item; a leading C line, the buyer's,
  // makes a Buyer receipt, any other first line a Normal one.
  EXPECT_EQ(kind, request.lines[0].starts_with("C|") ? Buyer : Normal);
}

INSTANTIATE_TEST_SUITE_P(
    ReceiptJson, ReceiptJsonValidTest,
    testing::Values(ValidCase{"plain",
                              R"({"items": [{"name": "Paine", "quantity": 2, "price": 2.5, "vat": 1}]})",
                              {"V|Paine|1|2.50|2.000|0|0|0"}},
                    ValidCase{"decimals",
                              R"({"items": [{"name": "Mere", "quantity": 0.125, "price": 12.34, "vat": 2}]})",
                              {"V|Mere|2|12.34|0.125|0|0|0"}},
                    ValidCase{"department",
                              R"({"items": [{"name": "Paine", "quantity": 1, "price": 3, "vat": 1, "department": 3}]})",
                              {"V|Paine|1|3.00|1.000|0|0|3"}},
                    ValidCase{"percent discount",
                              R"({"items": [{"name": "Apa", "quantity": 1, "price": 3, "vat": 2,
                                 "discount": {"percent": 10}}]})",
                              {"V|Apa|2|3.00|1.000|-10.00|0|0"}},
                    ValidCase{"amount surcharge",
                              R"({"items": [{"name": "Apa", "quantity": 1, "price": 3, "vat": 2, "department": 0,
                                 "surcharge": {"amount": 0.5}}]})",
                              {"V|Apa|2|3.00|1.000|0.50|1|0"}},
                    ValidCase{"amount discount",
                              R"({"items": [{"name": "Apa", "quantity": 3, "price": 3, "vat": 2,
                                 "discount": {"amount": 1.25}}]})",
                              {"V|Apa|2|3.00|3.000|-1.25|1|0"}},
                    ValidCase{"buyer",
                              R"({"buyer": {"fiscalCode": "RO123456", "name": "Firma SRL"},
                      "items": [{"name": "Paine", "quantity": 1, "price": 2.5, "vat": 1}]})",
                              {"C|RO123456|Firma SRL", "V|Paine|1|2.50|1.000|0|0|0"}},
                    ValidCase{"buyer with gaps and a long last line",
                              R"({"buyer": {"fiscalCode": "RO1", "address": "Str. Lunga 1",
                                "extra": ["J40/1/2020", "", "", "the last line has no width of its own"]},
                      "items": [{"name": "Paine", "quantity": 1, "price": 2.5, "vat": 1}]})",
                              {"C|RO1||Str. Lunga 1|J40/1/2020|||the last line has no width of its own",
                               "V|Paine|1|2.50|1.000|0|0|0"}},
                    ValidCase{"buyer widths in characters",
                              R"({"buyer": {"fiscalCode": "RO1", "name": "Societatea Ţară Şi Ăşa Îţâ SRL"},
                      "items": [{"name": "Pâine", "quantity": 1, "price": 2.5, "vat": 1}]})",
                              {"C|RO1|Societatea Ţară Şi Ăşa Îţâ SRL", "V|Pâine|1|2.50|1.000|0|0|0"}},
                    ValidCase{"adjustments",
                              R"({"items": [{"name": "Paine", "quantity": 2, "price": 5, "vat": 1}],
                      "adjustments": [{"discount": {"percent": 5}}, {"surcharge": {"amount": 1}, "vat": 1}]})",
                              {"V|Paine|1|5.00|2.000|0|0|0", "U|1|-5.00", "U|0|1.00|1"}},
                    ValidCase{"text",
                              R"({"items": [{"name": "Paine", "quantity": 1, "price": 1, "vat": 1}],
                      "text": ["Multumim!", "a|b\tc", ""]})",
                              {"V|Paine|1|1.00|1.000|0|0|0", "T|Multumim!", "T|a bc", "T|"}},
                    ValidCase{"payments",
                              R"({"items": [{"name": "Paine", "quantity": 1, "price": 25, "vat": 1}],
                      "payments": [{"type": 1, "amount": 10}, {"type": 0, "amount": 0}, {"type": 0}]})",
                              {"V|Paine|1|25.00|1.000|0|0|0", "P|1|10.00", "P|0|0.00", "P|0|0.00"}},
                    ValidCase{
                        "every part in order",
                        R"({"payments": [{"type": 0}], "text": ["x"], "adjustments": [{"discount": {"amount": 1}}],
                      "items": [{"name": "A", "quantity": 1, "price": 5, "vat": 1}],
                      "buyer": {"fiscalCode": "RO9"}})",
                        {"C|RO9", "V|A|1|5.00|1.000|0|0|0", "U|0|-1.00", "T|x", "P|0|0.00"}},
                    ValidCase{"bars and control characters in names",
                              R"({"items": [{"name": "Cafea|mare\r\n\u007f", "quantity": 1, "price": 7, "vat": 1}],
                      "buyer": {"fiscalCode": "RO|1", "name": "A|B"}})",
                              {"C|RO 1|A B", "V|Cafea mare|1|7.00|1.000|0|0|0"}},
                    ValidCase{"binary noise of decimals",
                              R"({"items": [{"name": "A", "quantity": 0.3, "price": 0.29, "vat": 1}]})",
                              {"V|A|1|0.29|0.300|0|0|0"}},
                    ValidCase{"limits of the native check",
                              R"({"items": [{"name": "A", "quantity": 999999.999, "price": 0.01, "vat": 6,
                                 "department": 99, "discount": {"percent": 100}}]})",
                              {"V|A|6|0.01|999999.999|-100.00|0|99"}}));

// A body that must be refused, with the exact error text and the path of the field it must name.
struct InvalidCase {
  const char* name;
  const char* body;
  const char* error;
  // The JSON path of the wrong value with its array indexes, such as items[1].price or
  // buyer.extra[1]; empty when the body as a whole is wrong, as for one that is not an object.
  const char* field;
};

// Prints only the name, as for the accepted cases.
void PrintTo(const InvalidCase& c, std::ostream* os) { *os << c.name; }

class ReceiptJsonInvalidTest : public testing::TestWithParam<InvalidCase> {};

TEST_P(ReceiptJsonInvalidTest, IsRefusedNamingTheField) {
  // Converted with default settings like the accepted cases, so the range checks see the codes as
  // written.
  const NativeRequest request = NativeReceiptFromJson(Json::parse(GetParam().body), Settings{});
  // Two kinds of text come back: the converter's own, path: reason, and the native check's, in
  // Romanian, which numbers lines from 1 over every line built so far, the buyer's included, so
  // one item after a buyer fails on linia 2 (value 9999999999.00 x 2.000) while field still names
  // items[0].
  EXPECT_EQ(request.error, GetParam().error);
  EXPECT_EQ(request.field, GetParam().field);
  // A refused body gives no lines at all, so nothing half built can be queued.
  EXPECT_TRUE(request.lines.empty());
}

// A valid name and VAT group; adjacent string literals join, so each case writes only the fields
// it is about, and the macro is undefined after the list.
#define ITEM R"("name": "Paine", "vat": 1)"

// Ranges checked here: quantity above 0 with at most 3 decimals, price not negative with at most
// 2, VAT an integer from 0 to 6, department 0 to 99, payment type 0 to 9. A VAT of 1.5, of text,
// of the largest 64-bit unsigned number or of 1e30 gets the same range message. The native check
// then refuses a quantity of 1000000 while 999999.999 passes and a percent over 100 while 100
// passes; a price of 2.675 is refused as three decimals.
INSTANTIATE_TEST_SUITE_P(
    ReceiptJson, ReceiptJsonInvalidTest,
    testing::Values(
        InvalidCase{"not an object", R"([1, 2])", "request: must be an object", ""},
        InvalidCase{"missing items", R"({"payments": []})", "items: required", "items"},
        InvalidCase{"no items", R"({"items": []})", "items: at least one item", "items"},
        InvalidCase{"items not an array", R"({"items": {}})", "items: must be an array", "items"},
        InvalidCase{"unknown key", R"({"items": [{)" ITEM R"(, "quantity": 1, "price": 1}], "note": "x"})",
                    "note: unknown field", "note"},
        InvalidCase{"misspelt quantity", R"({"items": [{)" ITEM R"(, "qty": 3, "price": 1}]})",
                    "items[0].qty: unknown field", "items[0].qty"},
        InvalidCase{"missing quantity", R"({"items": [{)" ITEM R"(, "price": 1}]})", "items[0].quantity: required",
                    "items[0].quantity"},
        InvalidCase{"string quantity", R"({"items": [{)" ITEM R"(, "quantity": "2", "price": 1}]})",
                    "items[0].quantity: must be a number", "items[0].quantity"},
        InvalidCase{"boolean price", R"({"items": [{)" ITEM R"(, "quantity": 1, "price": true}]})",
                    "items[0].price: must be a number", "items[0].price"},
        InvalidCase{"null price", R"({"items": [{)" ITEM R"(, "quantity": 1, "price": null}]})",
                    "items[0].price: must be a number", "items[0].price"},
        InvalidCase{"three decimals in a price",
                    R"({"items": [{)" ITEM R"(, "quantity": 1, "price": 1}, {)" ITEM R"(, "quantity": 1,
                        "price": 2.675}]})",
                    "items[1].price: at most 2 decimals", "items[1].price"},
        InvalidCase{"four decimals in a quantity", R"({"items": [{)" ITEM R"(, "quantity": 0.0001, "price": 1}]})",
                    "items[0].quantity: at most 3 decimals", "items[0].quantity"},
        InvalidCase{"quantity 0", R"({"items": [{)" ITEM R"(, "quantity": 0, "price": 1}]})",
                    "items[0].quantity: must be more than 0", "items[0].quantity"},
        InvalidCase{"negative price", R"({"items": [{)" ITEM R"(, "quantity": 1, "price": -1}]})",
                    "items[0].price: must not be negative", "items[0].price"},
        InvalidCase{"huge price", R"({"items": [{)" ITEM R"(, "quantity": 1, "price": 1e300}]})",
                    "items[0].price: too large", "items[0].price"},
        InvalidCase{"vat 7", R"({"items": [{"name": "A", "vat": 7, "quantity": 1, "price": 1}]})",
                    "items[0].vat: must be an integer from 0 to 6", "items[0].vat"},
        InvalidCase{"negative vat", R"({"items": [{"name": "A", "vat": -1, "quantity": 1, "price": 1}]})",
                    "items[0].vat: must be an integer from 0 to 6", "items[0].vat"},
        InvalidCase{"fractional vat", R"({"items": [{"name": "A", "vat": 1.5, "quantity": 1, "price": 1}]})",
                    "items[0].vat: must be an integer from 0 to 6", "items[0].vat"},
        InvalidCase{"huge vat", R"({"items": [{"name": "A", "vat": 18446744073709551615, "quantity": 1, "price": 1}]})",
                    "items[0].vat: must be an integer from 0 to 6", "items[0].vat"},
        InvalidCase{"vat beyond 64 bits", R"({"items": [{"name": "A", "vat": 1e30, "quantity": 1, "price": 1}]})",
                    "items[0].vat: must be an integer from 0 to 6", "items[0].vat"},
        InvalidCase{"string vat", R"({"items": [{"name": "A", "vat": "1", "quantity": 1, "price": 1}]})",
                    "items[0].vat: must be an integer from 0 to 6", "items[0].vat"},
        InvalidCase{"department 100", R"({"items": [{)" ITEM R"(, "quantity": 1, "price": 1, "department": 100}]})",
                    "items[0].department: must be an integer from 0 to 99", "items[0].department"},
        InvalidCase{"missing name", R"({"items": [{"vat": 1, "quantity": 1, "price": 1}]})", "items[0].name: required",
                    "items[0].name"},
        InvalidCase{"name of bars and line ends",
                    R"({"items": [{"name": " |\r\n' ", "vat": 1, "quantity": 1, "price": 1}]})",
                    "items[0].name: must not be empty", "items[0].name"},
        InvalidCase{"number as name", R"({"items": [{"name": 5, "vat": 1, "quantity": 1, "price": 1}]})",
                    "items[0].name: must be a text", "items[0].name"},
        InvalidCase{"quantity beyond the printer's",
                    R"({"items": [{)" ITEM R"(, "quantity": 1, "price": 1}, {)" ITEM R"(, "quantity": 1000000,
                        "price": 1}]})",
                    "linia 2: cantitate 1000000.000 in afara limitelor", "items[1]"},
        InvalidCase{"value beyond the printer's after a buyer",
                    R"({"buyer": {"fiscalCode": "RO1"},
                        "items": [{)" ITEM R"(, "quantity": 2, "price": 9999999999}]})",
                    "linia 2: valoare 9999999999.00 x 2.000 in afara limitelor", "items[0]"},
        InvalidCase{"percent over 100",
                    R"({"items": [{)" ITEM R"(, "quantity": 1, "price": 1, "surcharge": {"percent": 150}}]})",
                    "linia 1: procent 150.00 in afara limitelor", "items[0]"},
        InvalidCase{"subtotal percent over 100", R"({"items": [{)" ITEM R"(, "quantity": 1, "price": 1}],
                        "adjustments": [{"discount": {"percent": 100.01}}]})",
                    "linia 2: procent -100.01 in afara limitelor", "adjustments[0]"},
        InvalidCase{"payment beyond the printer's",
                    R"({"items": [{)" ITEM R"(, "quantity": 1, "price": 1}], "payments": [{"type": 1,
                        "amount": 99999999999}]})",
                    "linia 2: suma 99999999999.00 in afara limitelor", "payments[0]"},
        InvalidCase{"fiscal code too long",
                    R"({"buyer": {"fiscalCode": "RO12345678901234"}, "items": [{)" ITEM R"(, "quantity": 1,
                        "price": 1}]})",
                    "buyer.fiscalCode: at most 15 characters", "buyer.fiscalCode"},
        InvalidCase{"buyer name too long",
                    R"({"buyer": {"fiscalCode": "RO1", "name": "Societatea Ţară Şi Ăşa Îţâ SRLx"},
                        "items": [{)" ITEM R"(, "quantity": 1, "price": 1}]})",
                    "buyer.name: at most 30 characters", "buyer.name"},
        InvalidCase{"buyer without fiscal code",
                    R"({"buyer": {"name": "Firma"}, "items": [{)" ITEM R"(, "quantity": 1, "price": 1}]})",
                    "buyer.fiscalCode: required", "buyer.fiscalCode"},
        InvalidCase{"blank fiscal code",
                    R"({"buyer": {"fiscalCode": " | "}, "items": [{)" ITEM R"(, "quantity": 1, "price": 1}]})",
                    "buyer.fiscalCode: must not be empty", "buyer.fiscalCode"},
        InvalidCase{"extra buyer line too long",
                    R"({"buyer": {"fiscalCode": "RO1", "extra": ["", "123456789012345678901"]},
                        "items": [{)" ITEM R"(, "quantity": 1, "price": 1}]})",
                    "buyer.extra[1]: at most 20 characters", "buyer.extra[1]"},
        InvalidCase{"five extra buyer lines",
                    R"({"buyer": {"fiscalCode": "RO1", "extra": ["a", "b", "c", "d", "e"]},
                        "items": [{)" ITEM R"(, "quantity": 1, "price": 1}]})",
                    "buyer.extra: at most 4 lines", "buyer.extra"},
        InvalidCase{"unknown buyer key",
                    R"({"buyer": {"fiscalCode": "RO1", "city": "Iasi"}, "items": [{)" ITEM R"(, "quantity": 1,
                        "price": 1}]})",
                    "buyer.city: unknown field", "buyer.city"},
        InvalidCase{"discount and surcharge",
                    R"({"items": [{)" ITEM R"(, "quantity": 1, "price": 1, "discount": {"percent": 1},
                        "surcharge": {"percent": 1}}]})",
                    "items[0]: either discount or surcharge, not both", "items[0]"},
        InvalidCase{"percent and amount",
                    R"({"items": [{)" ITEM R"(, "quantity": 1, "price": 1, "discount": {"percent": 1,
                        "amount": 1}}]})",
                    "items[0].discount: needs either percent or amount", "items[0].discount"},
        InvalidCase{"empty discount", R"({"items": [{)" ITEM R"(, "quantity": 1, "price": 1, "discount": {}}]})",
                    "items[0].discount: needs either percent or amount", "items[0].discount"},
        InvalidCase{"discount of 0",
                    R"({"items": [{)" ITEM R"(, "quantity": 1, "price": 1, "discount": {"amount": 0}}]})",
                    "items[0].discount.amount: must be more than 0", "items[0].discount.amount"},
        InvalidCase{"negative surcharge",
                    R"({"items": [{)" ITEM R"(, "quantity": 1, "price": 1, "surcharge": {"percent": -5}}]})",
                    "items[0].surcharge.percent: must be more than 0", "items[0].surcharge.percent"},
        InvalidCase{"adjustment without discount",
                    R"({"items": [{)" ITEM R"(, "quantity": 1, "price": 1}], "adjustments": [{"vat": 1}]})",
                    "adjustments[0]: needs a discount or a surcharge", "adjustments[0]"},
        InvalidCase{"text that is no text",
                    R"({"items": [{)" ITEM R"(, "quantity": 1, "price": 1}], "text": ["a", 2]})",
                    "text[1]: must be a text", "text[1]"},
        InvalidCase{"payment type 10",
                    R"({"items": [{)" ITEM R"(, "quantity": 1, "price": 1}], "payments": [{"type": 10}]})",
                    "payments[0].type: must be an integer from 0 to 9", "payments[0].type"},
        InvalidCase{"string payment amount",
                    R"({"items": [{)" ITEM R"(, "quantity": 1, "price": 1}], "payments": [{"type": 1,
                        "amount": "5"}]})",
                    "payments[0].amount: must be a number", "payments[0].amount"},
        InvalidCase{"payments not an array",
                    R"({"items": [{)" ITEM R"(, "quantity": 1, "price": 1}], "payments": {"type": 1}})",
                    "payments: must be an array", "payments"}));

#undef ITEM

// NaN and infinity cannot be written in JSON text, so they are stored into the parsed body; they
// must be refused as not a number, like a quantity given as text, before any range check.
TEST(ReceiptJsonTest, ANumberThatIsNoNumberIsRefused) {
  // Parsed once; each pass overwrites the same quantity, so only that one value is ever wrong.
  Json body = Json::parse(R"({"items": [{"name": "A", "vat": 1, "quantity": 1, "price": 1}]})");
  for (const double odd : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    body["items"][0]["quantity"] = odd;
    const NativeRequest request = NativeReceiptFromJson(body, Settings{});
    EXPECT_EQ(request.error, "items[0].quantity: must be a number");
    // The path names the first item's quantity even though the value never came from JSON text.
    EXPECT_EQ(request.field, "items[0].quantity");
  }
}

// The name is set after parsing so it can hold bytes that are not UTF-8: E2 starts a multi-byte
// sequence that the following i does not continue.
TEST(ReceiptJsonTest, TextThatIsNotUtf8IsRefused) {
  Json body = Json::parse(R"({"items": [{"name": "A", "vat": 1, "quantity": 1, "price": 1}]})");
  body["items"][0]["name"] = std::string("P\xE2ine");
  const NativeRequest request = NativeReceiptFromJson(body, Settings{});
  // Refused with its own message instead of being repaired; only the message is checked here.
  EXPECT_EQ(request.error, "items[0].name: must be UTF-8 text");
}

TEST(ReceiptJsonTest, LinesStayWithThePointOfSaleCodesButAreCheckedMapped) {
  // The point of sale's VAT code 3 is the device's group 1 and its payment type 4 the
  // device's 2: the lines keep the codes (the processor maps them once), the check runs
  // on what the printer gets.
  Settings settings;
  // Each map is indexed by the device's number and holds the point of sale's code as text.
  settings.VatMap[1] = "3";
  settings.PayMap[2] = "4";
  const NativeRequest request = NativeReceiptFromJson(
      Json::parse(R"({"items": [{"name": "A", "vat": 3, "quantity": 1, "price": 1}], "payments": [{"type": 4}]})"),
      settings);
  EXPECT_EQ(request.error, "");
  // The lines keep 3 and 4 as sent, and the missing payment amount still becomes 0.00.
  EXPECT_EQ(request.lines, (Lines{"V|A|3|1.00|1.000|0|0|0", "P|4|0.00"}));
  // MapNativeLine maps one line at a time into what the printer gets: VAT 3 becomes group 1 here
  // and payment type 4 becomes 2 below.
  EXPECT_EQ(MapNativeLine(request.lines[0], settings), "V|A |1|1.00|1.000|0|0|0");
  EXPECT_EQ(MapNativeLine(request.lines[1], settings), "P|2|0.00");
}

// A cash movement body and either the one command line it must give or its refusal.
struct CashCase {
  const char* name;
  const char* body;
  const char* line;   // empty when refused
  const char* error;  // empty when valid
  // Empty only for a body that is not an object.
  const char* field;
};

void PrintTo(const CashCase& c, std::ostream* os) { *os << c.name; }

class ReceiptJsonCashTest : public testing::TestWithParam<CashCase> {};

// NativeCashFromJson builds one line: + for in or - for out, the amount with two decimals, then
// the text when one is given, with bars made spaces and the line end left out, so a|b followed by
// a new line gives a b.
TEST_P(ReceiptJsonCashTest, GivesTheCommandLineOrTheError) {
  const NativeRequest request = NativeCashFromJson(Json::parse(GetParam().body), Settings{});
  EXPECT_EQ(request.error, GetParam().error);
  EXPECT_EQ(request.field, GetParam().field);
  // An empty line stands for no lines at all, so a refused body must come back without any.
  EXPECT_EQ(request.lines, std::string(GetParam().line).empty() ? Lines{} : Lines{GetParam().line});
}

// The amount must be above 0 with at most 2 decimals and at most 9999999999.99; 10000000000 is
// refused as too large by the converter itself, so the error names amount and no native line
// number. The text may have 48 characters; the refused one has 49.
INSTANTIATE_TEST_SUITE_P(
    ReceiptJson, ReceiptJsonCashTest,
    testing::Values(
        CashCase{"in", R"({"direction": "in", "amount": 12.5})", "+|12.50", "", ""},
        CashCase{"out with text", R"({"direction": "out", "amount": 100, "text": "Ridicare numerar"})",
                 "-|100.00|Ridicare numerar", "", ""},
        CashCase{"bars in the text", R"({"direction": "in", "amount": 1, "text": "a|b\n"})", "+|1.00|a b", "", ""},
        CashCase{"largest", R"({"direction": "in", "amount": 9999999999.99})", "+|9999999999.99", "", ""},
        CashCase{"other direction", R"({"direction": "up", "amount": 1})", "", "direction: must be \"in\" or \"out\"",
                 "direction"},
        CashCase{"missing direction", R"({"amount": 1})", "", "direction: required", "direction"},
        CashCase{"missing amount", R"({"direction": "in"})", "", "amount: required", "amount"},
        CashCase{"amount 0", R"({"direction": "in", "amount": 0})", "", "amount: must be more than 0", "amount"},
        CashCase{"negative amount", R"({"direction": "out", "amount": -5})", "", "amount: must be more than 0",
                 "amount"},
        CashCase{"three decimals", R"({"direction": "in", "amount": 1.005})", "", "amount: at most 2 decimals",
                 "amount"},
        CashCase{"string amount", R"({"direction": "in", "amount": "5"})", "", "amount: must be a number", "amount"},
        CashCase{"beyond the printer's", R"({"direction": "in", "amount": 10000000000})", "", "amount: too large",
                 "amount"},
        CashCase{"text too long",
                 R"({"direction": "in", "amount": 1, "text": "1234567890123456789012345678901234567890123456789"})", "",
                 "text: at most 48 characters", "text"},
        CashCase{"unknown key", R"({"direction": "in", "amount": 1, "operator": 2})", "", "operator: unknown field",
                 "operator"},
        CashCase{"not an object", R"("in")", "", "request: must be an object", ""}));

}  // namespace
}  // namespace zorvane
