// The command lines of Datecs printer files, shared by the Datecs folder and its
// FiscalWire dialect: one command per line, fields separated by ";", the rule chosen
// by the line's first character. A file's lines become the lines of a native receipt
// file, the separate native command files (cash in and out, reports) and one answer
// line per input line. What the two formats do differently is their dialect.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "converters/native_conversion.h"

namespace zorvane {

// The fields of a line split at ";". Field 1 (the command header) is fields[0].
struct DatecsFields {
  std::vector<std::string> fields;
  std::size_t separators = 0;  // the ";" in the line: fields 2 to this count are its terminated fields

  // Field n (from 1); empty when the line has fewer.
  const std::string& Text(std::size_t n) const;
};

// A line split at separator: ";" in the Datecs family, "^" in FiscalNet records.
DatecsFields SplitFieldsAt(std::string_view line, char separator);
inline DatecsFields SplitDatecsLine(std::string_view line) { return SplitFieldsAt(line, ';'); }

struct DatecsConversion : NativeConversion {
  std::vector<std::string> answer;  // one line per input line
};

struct DatecsDialect {
  // The native buyer line of a first line "K" and of a first line "P" holding "CUI:".
  std::string (*buyerLine)(const DatecsFields& line);
  std::string (*buyerTextLine)(const DatecsFields& line);
  // The native VAT field of a sale, from field 7 and the printer's rates ("19.00|9.00|...").
  std::string (*vatGroup)(const std::string& field7, const std::string& rates);
  // The native line of a payment of type (field 2) for an amount written with two
  // decimals; empty when the type pays nothing.
  std::string (*paymentLine)(int type, const std::string& amount, bool noMap);
  // The command letter after which an adjustment applies to the subtotal.
  char subtotalContext;
  // "L" lines mark the subtotal, "X" lines ask for an X report.
  bool subtotalAndXLines;
};

struct DatecsOptions {
  bool noMap = false;  // NOMAPDATECS
  std::string serial;  // SERIEDATECS, in place of "______,_,__" in the answers
  std::string rates;   // the printer's VAT rates, for dialects that look them up
};

// Converts the lines of one file. Texts are UTF-8; counted in characters.
DatecsConversion ConvertDatecsLines(const std::vector<std::string>& lines, const DatecsDialect& dialect,
                                    const DatecsOptions& options);

// An amount in hundredths written with two decimals: "250" gives "2.50", "-5" gives "-0.05".
std::string HundredthsText(std::string_view digits);
// A whole number of units of 10^-decimals written with that many decimals: 2000 with 3
// gives "2.000", -5 with 2 gives "-0.05".
std::string ScaledText(std::int64_t units, int decimals);

// The fields of a native line joined by "|": {"P", "1", "2.50"} gives "P|1|2.50".
std::string NativeLineOf(std::initializer_list<std::string_view> fields);

// Text fields go into native lines whose fields are separated by "|": a "|" in them
// becomes a blank (like an apostrophe, which the native reader turns into one).
std::string NativeFieldText(std::string_view text);

// Puts the lines holding "CUI:" first, the others after them in their order, when
// "CUI:" occurs in text anywhere but at its very start; true when the order changed.
bool MoveBuyerLinesFirst(const std::string& text, std::vector<std::string>& lines);

}  // namespace zorvane
