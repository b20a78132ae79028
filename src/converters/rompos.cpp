#include "converters/rompos.h"

#include <string_view>

#include "converters/conversion_handover.h"
#include "converters/converter_input.h"
#include "converters/datecs_family.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "server/text.h"

namespace zorvane {
namespace {

constexpr char kItemMark = '\a';
// The item record of the cash register holds 24 characters of the name, the mark
// included; the native line carries them padded to 42.
constexpr std::size_t kRecordNameWidth = 24;
constexpr std::size_t kNativeNameWidth = 42;
// Numbers are held up to this size, never wrapped: far beyond what the native check lets through.
constexpr std::int64_t kLimit = 1'000'000'000'000'000'000;
// Decimals are read to the ninth; further ones are dropped.
constexpr int kDecimalsRead = 9;

__extension__ using Wide = __int128;

Wide PowerOfTen(int exponent) {
  Wide power = 1;
  for (int i = 0; i < exponent; ++i) power *= 10;
  return power;
}

// numerator / denominator (above 0), half away from zero, kept within kLimit.
std::int64_t DividedRounded(Wide numerator, Wide denominator) {
  const bool negative = numerator < 0;
  const Wide magnitude = negative ? -numerator : numerator;
  Wide quotient = magnitude / denominator;
  if (2 * (magnitude % denominator) >= denominator) ++quotient;
  const std::int64_t kept = quotient > kLimit ? kLimit : static_cast<std::int64_t>(quotient);
  return negative ? -kept : kept;
}

// A decimal number as a point-of-sale program writes it, "." or "," before the
// decimals ("1.5", "-0,25"); text that starts with no number is 0.
struct Decimal {
  Wide units = 0;  // the number times 10^decimals
  int decimals = 0;

  // The number times 10^scale, half away from zero.
  std::int64_t Scaled(int scale) const {
    if (scale >= decimals) return DividedRounded(units * PowerOfTen(scale - decimals), 1);
    return DividedRounded(units, PowerOfTen(decimals - scale));
  }
};

Decimal DecimalValue(std::string_view text) {
  Decimal value;
  std::size_t i = text.find_first_not_of(" \t");
  if (i == std::string_view::npos) return value;
  const bool negative = text[i] == '-';
  if (text[i] == '-' || text[i] == '+') ++i;
  const auto digit = [&] { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  for (; digit(); ++i) value.units = value.units >= kLimit ? kLimit : value.units * 10 + (text[i] - '0');
  if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
    for (++i; digit() && value.decimals < kDecimalsRead; ++i, ++value.decimals)
      value.units = value.units * 10 + (text[i] - '0');
  }
  if (negative) value.units = -value.units;
  return value;
}

// Price × quantity × percent / 100 in whole cents, half away from zero.
std::int64_t DiscountCents(std::int64_t priceCents, std::int64_t thousandths, const Decimal& percent) {
  Wide product = static_cast<Wide>(priceCents) * thousandths;
  if (__builtin_mul_overflow(product, percent.units, &product)) {
    const bool negative = ((priceCents < 0) != (thousandths < 0)) != (percent.units < 0);
    return negative ? -kLimit : kLimit;
  }
  return DividedRounded(product, PowerOfTen(3 + 2 + percent.decimals));
}

// The printer's VAT group of a code: its first character upper-cased, a letter
// counted from "A" as "1"; no code is "0".
std::string VatGroup(const std::string& code) {
  if (code.empty()) return "0";
  std::string group = platform::FirstCharacters(code, 1);
  char& c = group[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 16);
  return NativeFieldText(group);
}

// The name as printed: control characters (the BEL mark among them) have no place on
// the paper nor in the printer's journal.
std::string PrintedName(const std::string& recordName) {
  std::string name;
  for (const char c : recordName)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) name.push_back(c);
  return NativeFieldText(platform::PaddedOrCut(name, kNativeNameWidth));
}

// The native type of a payment code; empty for a code the cash register does not have.
std::string PaymentType(const std::string& code) {
  if (code == "C") return "0";  // cash
  if (code == "A") return "1";  // card
  if (code == "E") return "3";  // cheque
  if (code == "N") return "4";  // credit
  return "";
}

class Converter {
 public:
  NativeConversion Run(const std::vector<std::string>& lines) {
    for (const std::string& read : lines) {
      const std::string line = platform::ValidUtf8(read);
      const DatecsFields fields = SplitFieldsAt(line, '\t');
      if (line.starts_with(kItemMark)) {
        Item(fields);
      } else {
        Payments(fields, line);
      }
    }
    result_.receipt.push_back("P|0|0");
    return std::move(result_);
  }

 private:
  void Item(const DatecsFields& fields) {
    const std::string recordName = platform::PaddedOrCut(fields.Text(1), kRecordNameWidth);
    std::int64_t price = SaturatedInteger(fields.Text(3)) / 100;
    std::int64_t quantity = DecimalValue(fields.Text(2)).Scaled(3);
    std::string vat = VatGroup(fields.Text(4));
    // A line with nothing in it: no name after the mark, no price, no quantity, group "0".
    if (recordName.find_first_not_of(' ', 1) == std::string::npos && price == 0 && quantity == 0 && vat == "0") return;
    // A minus anywhere in the numbers of the record (price, quantity, group) makes it a
    // void, of the numbers without their minus.
    const bool isVoid = price < 0 || quantity < 0 || vat == "-";
    if (price < 0) price = -price;
    if (quantity < 0) quantity = -quantity;
    if (vat == "-") vat = "0";
    const std::string name = PrintedName(recordName);
    const std::string priceText = ScaledText(price, 2);
    const std::string quantityText = ScaledText(quantity, 3);
    if (isVoid) {
      result_.receipt.push_back(NativeLineOf({"S", name, vat, priceText, quantityText}));
    } else {
      result_.receipt.push_back(NativeLineOf({"V", name, vat, priceText, quantityText, "0", "0"}));
    }
    const Decimal percent = DecimalValue(fields.Text(5));
    if (percent.units == 0) return;
    // The discount lowers the subtotal by the item's share; a void takes it back with its item.
    const std::int64_t discount = DiscountCents(price, quantity, percent);
    result_.receipt.push_back(NativeLineOf({"U", "0", ScaledText(isVoid ? discount : -discount, 2), vat}));
  }

  void Payments(const DatecsFields& fields, const std::string& line) {
    if (fields.fields.size() < 2) {
      if (!Trim(line).empty()) result_.dropped.push_back("linie fara plati: " + line);
      return;
    }
    for (std::size_t n = 2; n <= fields.fields.size(); n += 2) {
      const std::string& code = fields.Text(n);
      const std::string& amount = fields.Text(n + 1);
      const std::string type = PaymentType(code);
      if (type.empty()) {
        if (!Trim(code).empty() || !Trim(amount).empty())
          result_.dropped.push_back("cod de plata necunoscut " + code + ": " + line);
        continue;
      }
      result_.receipt.push_back(NativeLineOf({"P", type, ScaledText(SaturatedInteger(amount) / 100, 2)}));
    }
  }

  NativeConversion result_;
};

}  // namespace

NativeConversion ConvertRomposLines(const std::vector<std::string>& lines) { return Converter().Run(lines); }

void ConvertRomposFile(Server& server, const std::string& path) {
  const Settings& settings = server.settings;
  std::vector<std::string> lines;
  if (!PrepareConversion(server, path, lines, nullptr)) return;
  const std::string output = settings.SERVERDIR + "[ROMPOS]" + platform::FileNameOf(path);
  if (!NativeOutputFree(server, path, output)) return;
  const NativeConversion conversion = ConvertRomposLines(lines);

  ConvertedFile converted{path, settings.ROMPOS, {}, {}, {}, {}, {}};
  // A ROMPOS file holds no cash or report commands: no command file is ever named.
  QueueNativeFiles(server, output, conversion, nullptr, converted);
  if (HandOverConversion(server, converted)) LogConversion(server, "ROMPOS", path, output, conversion);
}

}  // namespace zorvane
