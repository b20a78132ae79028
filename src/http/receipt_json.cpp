#include "http/receipt_json.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "converters/datecs_family.h"
#include "device/number_format.h"
#include "platform/utf8.h"
#include "receipts/command_files.h"
#include "receipts/native_check.h"
#include "server/text.h"

namespace zorvane {
namespace {

// Far beyond anything a printer takes (ten digits before the point), yet small enough
// for every number to be written exactly; the native check gives the precise limits.
constexpr double kLargestNumber = 1e12;
constexpr int kAmountDecimals = 2;
constexpr int kQuantityDecimals = 3;
constexpr int kLastVatCode = 6;      // the codes of maptva.ini
constexpr int kLastPaymentCode = 9;  // the codes of mapmop.ini
constexpr int kLastDepartment = 99;
// The widths of the buyer's fields on the printer; longer texts are refused, not cut.
constexpr std::size_t kFiscalCodeWidth = 15;
constexpr std::size_t kBuyerNameWidth = 30;
constexpr std::size_t kBuyerAddressWidth = 30;
constexpr std::size_t kBuyerExtraWidth = 20;  // all but the last extra line, which has no width
constexpr std::size_t kBuyerExtraLines = 4;
constexpr std::size_t kCashTextWidth = 48;  // one printed line on the widest printers

// Why a request cannot be queued; thrown from deep in the request, caught once.
struct Refusal {
  std::string error;
  std::string field;
};

[[noreturn]] void Refuse(const std::string& field, std::string_view why) {
  std::string error = field.empty() ? std::string("request") : field;
  error.append(": ").append(why);
  throw Refusal{error, field};
}

std::string Member(const std::string& parent, std::string_view key) {
  std::string path = parent;
  if (!path.empty()) path += '.';
  return path.append(key);
}

std::string Element(const std::string& parent, std::size_t index) {
  std::string path = parent;
  return path.append("[").append(std::to_string(index)).append("]");
}

// The object at field, holding none but the known keys: a misspelt key must not fall
// back silently to a default (a "qty" would sell one).
void CheckObject(const Json& value, const std::string& field, std::initializer_list<std::string_view> keys) {
  if (!value.is_object()) Refuse(field, "must be an object");
  for (const auto& entry : value.items()) {
    bool known = false;
    for (const std::string_view key : keys) known = known || entry.key() == key;
    if (!known) Refuse(Member(field, entry.key()), "unknown field");
  }
}

// The member key of an object, or nullptr when it is absent.
const Json* Find(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

const Json& Required(const Json& object, const std::string& field, const char* key) {
  const Json* value = Find(object, key);
  if (value == nullptr) Refuse(Member(field, key), "required");
  return *value;
}

const Json& Array(const Json& value, const std::string& field) {
  if (!value.is_array()) Refuse(field, "must be an array");
  return value;
}

// The decimals of the shortest text that reads back as the number: what the client
// wrote, as far as a double can tell (12.5 has one, 0.1 one, 2.675 three).
int DecimalsOf(double number) {
  char text[400];  // the longest such text, the smallest subnormal, takes some 330
  const auto written = std::to_chars(text, text + sizeof text, number, std::chars_format::fixed);
  if (written.ec != std::errc()) return INT32_MAX;
  const std::string_view digits(text, static_cast<std::size_t>(written.ptr - text));
  const std::size_t point = digits.find('.');
  return point == std::string_view::npos ? 0 : static_cast<int>(digits.size() - point - 1);
}

// A JSON number (never a text) with at most decimals decimals.
double Decimal(const Json& value, const std::string& field, int decimals) {
  if (!value.is_number()) Refuse(field, "must be a number");
  const double number = value.get<double>();
  if (!std::isfinite(number)) Refuse(field, "must be a number");
  if (std::fabs(number) > kLargestNumber) Refuse(field, "too large");
  if (!value.is_number_integer() && DecimalsOf(number) > decimals) {
    std::string why = "at most ";
    Refuse(field, why.append(std::to_string(decimals)).append(" decimals"));
  }
  return number;
}

double Positive(const Json& value, const std::string& field, int decimals) {
  const double number = Decimal(value, field, decimals);
  if (!(number > 0)) Refuse(field, "must be more than 0");
  return number;
}

double NotNegative(const Json& value, const std::string& field, int decimals) {
  const double number = Decimal(value, field, decimals);
  if (number < 0) Refuse(field, "must not be negative");
  return number;
}

// A JSON integer from low to high, range checked before it is narrowed.
int Whole(const Json& value, const std::string& field, int low, int high) {
  bool within = false;
  if (value.is_number_unsigned()) {
    within = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(high);
  } else if (value.is_number_integer()) {
    const std::int64_t number = value.get<std::int64_t>();
    within = number >= low && number <= high;
  }
  if (!within) {
    std::string why = "must be an integer from ";
    Refuse(field, why.append(std::to_string(low)).append(" to ").append(std::to_string(high)));
  }
  return static_cast<int>(value.get<std::int64_t>());
}

// A text as one native field: "|" would split the line, so it becomes a blank;
// control characters (line ends among them) are dropped.
std::string FieldText(const Json& value, const std::string& field) {
  if (!value.is_string()) Refuse(field, "must be a text");
  const std::string& given = value.get_ref<const std::string&>();
  if (!platform::IsValidUtf8(given)) Refuse(field, "must be UTF-8 text");
  std::string text;
  text.reserve(given.size());
  for (const char c : given)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) text += c;
  return NativeFieldText(text);
}

// Widths count characters, as the printer does.
std::string LimitedText(const Json& value, const std::string& field, std::size_t width) {
  std::string text = FieldText(value, field);
  if (platform::CharacterCount(text) > width) {
    std::string why = "at most ";
    Refuse(field, why.append(std::to_string(width)).append(" characters"));
  }
  return text;
}

// Printed texts turn apostrophes into blanks, so a name of blanks and apostrophes is empty.
std::string NamedText(const Json& value, const std::string& field, std::size_t width) {
  std::string text = LimitedText(value, field, width);
  if (Trim(ReplaceAll(text, "'", " ")).empty()) Refuse(field, "must not be empty");
  return text;
}

std::string Amount(double value) { return FormatDecimal(value, kAmountDecimals); }

// The lines of a receipt with the JSON field each one comes from.
struct Lines {
  std::vector<std::string> lines;
  std::vector<std::string> fields;

  void Add(std::string line, const std::string& field) {
    lines.push_back(std::move(line));
    fields.push_back(field);
  }
};

// "C|code|name|address|extra 1..4": trailing empty fields are left out, since the
// mapping drops the empty fields of a line that ends with "|" and would shift the others.
void AddBuyer(const Json& buyer, const std::string& field, Lines& out) {
  CheckObject(buyer, field, {"fiscalCode", "name", "address", "extra"});
  std::vector<std::string> texts;
  texts.push_back(NamedText(Required(buyer, field, "fiscalCode"), Member(field, "fiscalCode"), kFiscalCodeWidth));
  const Json* name = Find(buyer, "name");
  texts.push_back(name ? LimitedText(*name, Member(field, "name"), kBuyerNameWidth) : std::string());
  const Json* address = Find(buyer, "address");
  texts.push_back(address ? LimitedText(*address, Member(field, "address"), kBuyerAddressWidth) : std::string());
  if (const Json* extra = Find(buyer, "extra")) {
    const std::string extraField = Member(field, "extra");
    const Json& extraLines = Array(*extra, extraField);
    if (extraLines.size() > kBuyerExtraLines) Refuse(extraField, "at most 4 lines");
    for (std::size_t i = 0; i < extraLines.size(); ++i) {
      const bool last = i + 1 == kBuyerExtraLines;
      texts.push_back(last ? FieldText(extraLines[i], Element(extraField, i))
                           : LimitedText(extraLines[i], Element(extraField, i), kBuyerExtraWidth));
    }
  }
  while (texts.back().empty()) texts.pop_back();
  std::string line = "C";
  for (const std::string& text : texts) line.append("|").append(text);
  out.Add(line, field);
}

struct Adjustment {
  bool percent = true;
  double value = 0;  // signed: a discount lowers
};

// {"percent": p} or {"amount": a}, a discount when lowers.
Adjustment AdjustmentOf(const Json& value, const std::string& field, bool lowers) {
  CheckObject(value, field, {"percent", "amount"});
  const Json* percent = Find(value, "percent");
  const Json* amount = Find(value, "amount");
  if ((percent == nullptr) == (amount == nullptr)) Refuse(field, "needs either percent or amount");
  Adjustment adjustment;
  adjustment.percent = percent != nullptr;
  adjustment.value = percent ? Positive(*percent, Member(field, "percent"), kAmountDecimals)
                             : Positive(*amount, Member(field, "amount"), kAmountDecimals);
  if (lowers) adjustment.value = -adjustment.value;
  return adjustment;
}

// The discount or surcharge of an object that may hold one of them, never both.
bool FindAdjustment(const Json& object, const std::string& field, Adjustment& adjustment) {
  const Json* discount = Find(object, "discount");
  const Json* surcharge = Find(object, "surcharge");
  if (discount && surcharge) Refuse(field, "either discount or surcharge, not both");
  if (discount) adjustment = AdjustmentOf(*discount, Member(field, "discount"), true);
  if (surcharge) adjustment = AdjustmentOf(*surcharge, Member(field, "surcharge"), false);
  return discount || surcharge;
}

// "V|name|vat|price|quantity|adjustment|kind|department", kind 0 for a percentage.
void AddItem(const Json& item, const std::string& field, Lines& out) {
  CheckObject(item, field, {"name", "quantity", "price", "vat", "department", "discount", "surcharge"});
  const std::string name = NamedText(Required(item, field, "name"), Member(field, "name"), SIZE_MAX);
  const double quantity = Positive(Required(item, field, "quantity"), Member(field, "quantity"), kQuantityDecimals);
  const double price = NotNegative(Required(item, field, "price"), Member(field, "price"), kAmountDecimals);
  const int vat = Whole(Required(item, field, "vat"), Member(field, "vat"), 0, kLastVatCode);
  const Json* departmentValue = Find(item, "department");
  const int department = departmentValue ? Whole(*departmentValue, Member(field, "department"), 0, kLastDepartment) : 0;
  Adjustment adjustment;
  const bool adjusted = FindAdjustment(item, field, adjustment);
  out.Add(NativeLineOf({"V", name, std::to_string(vat), Amount(price), FormatDecimal(quantity, kQuantityDecimals),
                        adjusted ? Amount(adjustment.value) : "0", adjusted && !adjustment.percent ? "1" : "0",
                        std::to_string(department)}),
          field);
}

// "U|kind|value[|vat]", kind 1 for a percentage; without a VAT code the field is left out.
void AddSubtotalAdjustment(const Json& entry, const std::string& field, Lines& out) {
  CheckObject(entry, field, {"discount", "surcharge", "vat"});
  Adjustment adjustment;
  if (!FindAdjustment(entry, field, adjustment)) Refuse(field, "needs a discount or a surcharge");
  std::string line = NativeLineOf({"U", adjustment.percent ? "1" : "0", Amount(adjustment.value)});
  if (const Json* vat = Find(entry, "vat")) {
    line.append("|").append(std::to_string(Whole(*vat, Member(field, "vat"), 0, kLastVatCode)));
  }
  out.Add(line, field);
}

// "P|type|amount": an amount of 0 pays the rest.
void AddPayment(const Json& payment, const std::string& field, Lines& out) {
  CheckObject(payment, field, {"type", "amount"});
  const int type = Whole(Required(payment, field, "type"), Member(field, "type"), 0, kLastPaymentCode);
  const Json* amount = Find(payment, "amount");
  const double paid = amount ? NotNegative(*amount, Member(field, "amount"), kAmountDecimals) : 0.0;
  out.Add(NativeLineOf({"P", std::to_string(type), Amount(paid)}), field);
}

Lines ReceiptLines(const Json& body) {
  CheckObject(body, "", {"buyer", "items", "adjustments", "text", "payments"});
  Lines out;
  if (const Json* buyer = Find(body, "buyer")) AddBuyer(*buyer, "buyer", out);
  const Json& items = Array(Required(body, "", "items"), "items");
  if (items.empty()) Refuse("items", "at least one item");
  for (std::size_t i = 0; i < items.size(); ++i) AddItem(items[i], Element("items", i), out);
  if (const Json* adjustments = Find(body, "adjustments")) {
    const Json& entries = Array(*adjustments, "adjustments");
    for (std::size_t i = 0; i < entries.size(); ++i) AddSubtotalAdjustment(entries[i], Element("adjustments", i), out);
  }
  if (const Json* text = Find(body, "text")) {
    const Json& entries = Array(*text, "text");
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const std::string field = Element("text", i);
      out.Add(NativeLineOf({"T", FieldText(entries[i], field)}), field);
    }
  }
  if (const Json* payments = Find(body, "payments")) {
    const Json& entries = Array(*payments, "payments");
    for (std::size_t i = 0; i < entries.size(); ++i) AddPayment(entries[i], Element("payments", i), out);
  }
  return out;
}

// The line a fault of the native check names ("linia 3: ..."), from 1; 0 when none.
std::size_t FaultLine(const std::string& fault) {
  constexpr std::string_view kPrefix = "linia ";
  if (fault.rfind(kPrefix, 0) != 0) return 0;
  std::size_t line = 0;
  const char* digits = fault.data() + kPrefix.size();
  std::from_chars(digits, fault.data() + fault.size(), line);
  return line;
}

// The native check exactly as the processor runs it on a file: the kind from the
// lines as written, the ranges from the mapped lines.
void CheckAsNativeFile(const Lines& receipt, const Settings& settings) {
  const ReceiptKind kind = CheckNativeLines(receipt.lines);
  if (kind != Normal && kind != Buyer) Refuse("", "not a valid receipt");
  std::vector<std::string> mapped;
  mapped.reserve(receipt.lines.size());
  for (const std::string& line : receipt.lines) mapped.push_back(MapNativeLine(line, settings));
  const std::string fault = ReceiptFault(mapped);
  if (fault.empty()) return;
  const std::size_t line = FaultLine(fault);
  const std::string field = line >= 1 && line <= receipt.fields.size() ? receipt.fields[line - 1] : std::string();
  throw Refusal{fault, field};
}

}  // namespace

NativeRequest NativeReceiptFromJson(const Json& body, const Settings& settings) {
  try {
    Lines receipt = ReceiptLines(body);
    CheckAsNativeFile(receipt, settings);
    return {std::move(receipt.lines), {}, {}};
  } catch (const Refusal& refusal) {
    return {{}, refusal.error, refusal.field};
  }
}

// "+|amount|text" or "-|amount|text"; the amount as the printer takes it, positive.
NativeRequest NativeCashFromJson(const Json& body, const Settings& /*settings*/) {
  try {
    CheckObject(body, "", {"direction", "amount", "text"});
    const Json& direction = Required(body, "", "direction");
    if (direction != "in" && direction != "out") Refuse("direction", "must be \"in\" or \"out\"");
    const double amount = Positive(Required(body, "", "amount"), "amount", kAmountDecimals);
    // The same limit the cash command applies before it reaches the printer.
    if (!AmountFits(amount)) Refuse("amount", "too large");
    const Json* text = Find(body, "text");
    std::string line = NativeLineOf({direction == "in" ? "+" : "-", Amount(amount)});
    if (text) line.append("|").append(LimitedText(*text, "text", kCashTextWidth));
    if (CheckNativeLines({line}) != Special || !MovesCash(line)) Refuse("", "not a valid cash movement");
    return {{line}, {}, {}};
  } catch (const Refusal& refusal) {
    return {{}, refusal.error, refusal.field};
  }
}

}  // namespace zorvane
