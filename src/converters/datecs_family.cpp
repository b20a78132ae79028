/*
 * Turns the lines of one Datecs-family file into native output: a Converter walks them in order,
 * each line's first letter choosing a rule that adds receipt lines, queues command files or
 * records the line as dropped, and every line, dropped or not, gets an answer line. LastSale
 * remembers the latest sale so that an adjustment after it can rewrite that receipt line in place.
 * The receipt always ends with "P|0|0". The free functions split fields, write amounts and join
 * native lines for the Converter and the other converters.
 */
#include "converters/datecs_family.h"

#include <cctype>
#include <cstdlib>

#include "device/automation_date.h"
#include "device/number_format.h"
#include "platform/utf8.h"
#include "receipts/native_line.h"
#include "server/text.h"

namespace zorvane {
namespace {

// A sale's name is padded or cut to 24 characters; at most 3 characters of its unit follow.
constexpr std::size_t kNameWidth = 24;
constexpr std::size_t kUnitWidth = 3;
constexpr std::string_view kSerialPlaceholder = "______,_,__";
constexpr std::string_view kBuyerMark = "CUI:";

// The values of field 2 in a "C" line.
enum AdjustmentKind { PercentSurcharge = 0, PercentDiscount = 1, AmountSurcharge = 2, AmountDiscount = 3 };

// Command letters are case-insensitive; an empty line gives '\0', which no rule takes.
char FirstLetter(std::string_view line) {
  return line.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
}

// Every minus is removed, not only a leading one.
std::string WithoutMinus(std::string_view text) { return ReplaceAll(text, "-", ""); }

bool HasDecimalSeparator(std::string_view text) {
  return text.find('.') != std::string_view::npos || text.find(',') != std::string_view::npos;
}

// The sale line last written, kept whole so that a later adjustment rewrites its
// adjustment fields wherever the line stands.
struct LastSale {
  bool any = false;
  bool isVoid = false;
  int vatGroup = 0;
  std::size_t index = 0;
  std::string head;  // "V|name|vat|price|quantity"
  std::string department;
};

class Converter {
 public:
  Converter(const DatecsDialect& dialect, const DatecsOptions& options) : dialect_(dialect), options_(options) {}

  // The first line sees '\0' as the previous letter, so an adjustment on it never applies to the
  // subtotal.
  DatecsConversion Run(const std::vector<std::string>& lines) {
    char previous = '\0';
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& text = lines[i];
      const DatecsFields line = SplitDatecsLine(text);
      current_ = text;
      Convert(FirstLetter(text), line, i == 0, previous);
      Answer(line, i + 1);
      previous = FirstLetter(text);
    }
    // Appended even for an empty input, so the receipt is never empty.
    result_.receipt.push_back("P|0|0");
    return std::move(result_);
  }

 private:
  // Blank lines are not reported as dropped, though they still get an answer.
  void Drop(const std::string& why) {
    if (!Trim(current_).empty()) result_.dropped.push_back(why + ": " + current_);
  }

  void Convert(char command, const DatecsFields& line, bool first, char previous) {
    switch (command) {
      case 'K':
        if (first) return result_.receipt.push_back(dialect_.buyerLine(line));
        return Drop("cumparator care nu este pe prima linie");
      case 'P':
        // Only fields followed by ";" are printed: "P;a;b" gives "T|a" alone, while "P;a;b;" gives
        // "T|a" and "T|b".
        if (first && line.Text(2).find(kBuyerMark) != std::string::npos)
          return result_.receipt.push_back(dialect_.buyerTextLine(line));
        for (std::size_t n = 2; n <= line.separators; ++n)
          if (!Trim(line.Text(n)).empty())
            result_.receipt.push_back(NativeLineOf({"T", NativeFieldText(line.Text(n))}));
        return;
      case 'S':
        return Sale(line);
      case 'T':
        return Payment(line);
      case 'C':
        return Adjustment(line, previous == dialect_.subtotalContext);
      case 'I':
        return Cash(line);
      case 'Z':
        if (Trim(line.Text(2)) == "1") return result_.commands.push_back({CommandFile::Report, "Z"});
        if (Trim(line.Text(2)) == "0") return result_.commands.push_back({CommandFile::Report, "X"});
        return Drop("raport necunoscut");
      case 'L':
        if (dialect_.subtotalAndXLines) return result_.receipt.push_back("U|0|0");
        // Falls out of the switch to be dropped.
        break;
      case 'X':
        if (dialect_.subtotalAndXLines) return result_.commands.push_back({CommandFile::Report, "X"});
        break;
      default:
        break;
    }
    Drop("comanda necunoscuta");
  }

  void Sale(const DatecsFields& line) {
    std::string name = platform::PaddedOrCut(NativeFieldText(line.Text(2)), kNameWidth);
    const std::string unit = platform::FirstCharacters(line.Text(10), kUnitWidth);
    if (!Trim(unit).empty()) name.append(1, '`').append(NativeFieldText(unit));
    std::string price = NativeFieldText(Trim(line.Text(3)));
    std::string quantity = NativeFieldText(Trim(line.Text(4)));
    // Either field starting with "-" makes the sale a void.
    const bool isVoid = price.starts_with('-') || quantity.starts_with('-');
    if (isVoid) {
      price = WithoutMinus(price);
      quantity = WithoutMinus(quantity);
    }
    // A decimal comma is a decimal point too: read as hundredths, "2,50" would sell for 0.02.
    if (!HasDecimalSeparator(price)) price = HundredthsText(price);
    const std::string vat = dialect_.vatGroup(line.Text(7), options_.rates);
    const std::string department = std::to_string(IntegerValue(line.Text(5)));
    // The index is taken before the push, so it is the position of the line about to be added.
    last_ = {
        true,      isVoid, IntegerValue(vat), result_.receipt.size(), NativeLineOf({"V", name, vat, price, quantity}),
        department};
    // A void has no adjustment fields; a sale carries "0|0" for them, which a later adjustment
    // replaces.
    if (isVoid) {
      result_.receipt.push_back(NativeLineOf({"S", name, vat, price, quantity, department}));
    } else {
      result_.receipt.push_back(NativeLineOf({last_.head, "0", "0", department}));
    }
  }

  void Payment(const DatecsFields& line) {
    const std::string given = Trim(line.Text(3));
    const std::string amount =
        HasDecimalSeparator(given) ? FormatDecimal(ParseAmount(given), 2) : HundredthsText(given);
    const std::string native = dialect_.paymentLine(IntegerValue(line.Text(2)), amount, options_.noMap);
    if (native.empty()) return Drop("tip de plata necunoscut");
    result_.receipt.push_back(native);
  }

  void Adjustment(const DatecsFields& line, bool onSubtotal) {
    const int kind = IntegerValue(line.Text(2));
    if (kind < PercentSurcharge || kind > AmountDiscount) return Drop("tip de discount necunoscut");
    const bool percent = kind == PercentSurcharge || kind == PercentDiscount;
    double value = std::abs(ParseAmount(line.Text(3)));
    // A percent above 100 is taken as hundredths: 1250 gives 12.5.
    if (percent && value > 100) value /= 100;
    // A percent needs a sale even on the subtotal; an amount on the subtotal does not.
    if (percent && !last_.any) return Drop("procent fara vanzare");
    if (percent && (last_.vatGroup == 5 || last_.vatGroup == 7))
      return Drop("procent pe o vanzare din grupa " + std::to_string(last_.vatGroup));
    const bool discount = kind == PercentDiscount || kind == AmountDiscount;
    // A discount of 10 gives "-10"; a zero discount stays unsigned.
    std::string signedValue(discount && value != 0 ? "-" : "");
    signedValue.append(ShortestDecimal(value));
    if (onSubtotal) return result_.receipt.push_back(NativeLineOf({"U", percent ? "1" : "0", signedValue}));
    if (!last_.any) return Drop("discount fara vanzare");
    if (last_.isVoid) return Drop("discount dupa o stornare");
    // Each adjustment rebuilds the line from head, so a second one after the same sale replaces
    // the first; the flag is "0" for a percent, "1" for an amount.
    result_.receipt[last_.index] = NativeLineOf({last_.head, signedValue, percent ? "0" : "1", last_.department});
  }

  void Cash(const DatecsFields& line) {
    const std::string direction = Trim(line.Text(2));
    const std::string amount = NativeFieldText(Trim(line.Text(3)));
    // Direction "0" pays cash in, "1" pays it out.
    if (direction == "0") return result_.commands.push_back({CommandFile::Cash, NativeLineOf({"+", amount})});
    if (direction == "1") return result_.commands.push_back({CommandFile::Cash, NativeLineOf({"-", amount})});
    Drop("operatie de numerar necunoscuta");
  }

  // Field 1 with the printer's serial number, the line counter (1 to 9, then 0, 1, ...),
  // "Ok" and the line's further fields.
  void Answer(const DatecsFields& line, std::size_t lineNo) {
    std::string answer = ReplaceAll(line.Text(1), kSerialPlaceholder, options_.serial);
    // The tenth line answers with counter 0.
    answer.append(1, ';').append(std::to_string(lineNo % 10)).append(";Ok;");
    for (std::size_t n = 2; n <= line.separators; ++n) answer.append(line.Text(n)).append(1, ';');
    result_.answer.push_back(answer);
  }

  const DatecsDialect& dialect_;
  const DatecsOptions& options_;
  DatecsConversion result_;
  LastSale last_;
  std::string current_;
};

}  // namespace

const std::string& DatecsFields::Text(std::size_t n) const {
  static const std::string none;
  // Field 0 and any past the last give the shared empty string.
  return n >= 1 && n <= fields.size() ? fields[n - 1] : none;
}

DatecsFields SplitFieldsAt(std::string_view line, char separator) {
  DatecsFields result;
  std::size_t start = 0;
  for (std::size_t at = line.find(separator); at != std::string_view::npos; at = line.find(separator, start)) {
    result.fields.emplace_back(line.substr(start, at - start));
    ++result.separators;
    start = at + 1;
  }
  // The text after the last separator is always added: an empty line gives one empty field and no
  // separators.
  result.fields.emplace_back(line.substr(start));
  return result;
}

std::string HundredthsText(std::string_view digits) { return ScaledText(SaturatedInteger(digits), 2); }

std::string ScaledText(std::int64_t units, int decimals) {
  std::uint64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  // The magnitude is negated as unsigned, so the lowest int64 value keeps its digits; -5 with 2
  // decimals gives scale 100, "0" and "05", so "-0.05".
  const std::uint64_t magnitude = units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
  std::string text = units < 0 ? "-" : "";
  text.append(std::to_string(magnitude / scale))
      .append(1, '.')
      .append(ZeroPadded(static_cast<std::int64_t>(magnitude % scale), decimals));
  return text;
}

std::string NativeLineOf(std::initializer_list<std::string_view> fields) {
  std::string line;
  bool first = true;
  for (const std::string_view field : fields) {
    if (!first) line.append(1, '|');
    line.append(field);
    first = false;
  }
  return line;
}

std::string NativeFieldText(std::string_view text) { return ReplaceAll(text, "|", " "); }

bool MoveBuyerLinesFirst(const std::string& text, std::vector<std::string>& lines) {
  // The search starts at position 1, so a "CUI:" at the very start of the text alone changes
  // nothing.
  if (text.find(kBuyerMark, 1) == std::string::npos) return false;
  std::vector<std::string> ordered;
  for (const std::string& line : lines)
    if (line.find(kBuyerMark) != std::string::npos) ordered.push_back(line);
  for (const std::string& line : lines)
    if (line.find(kBuyerMark) == std::string::npos) ordered.push_back(line);
  // When the buyer lines were already first, false keeps the input file from being rewritten.
  if (ordered == lines) return false;
  lines = std::move(ordered);
  return true;
}

DatecsConversion ConvertDatecsLines(const std::vector<std::string>& lines, const DatecsDialect& dialect,
                                    const DatecsOptions& options) {
  // A fresh Converter per file, so no LastSale or result carries over between files.
  return Converter(dialect, options).Run(lines);
}

}  // namespace zorvane
