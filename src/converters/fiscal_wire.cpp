/*
 * Supplies the FiscalWire rules to the shared Datecs conversion and drives one file through it.
 * kFiscalWireDialect bundles the buyer, VAT group and payment functions with the "L" subtotal and
 * a flag, and ConvertDatecsLines applies them. ConvertFiscalWireFile moves buyer lines to the
 * front and leaves the input for later while its output name is taken. It then queues the native
 * files and, when FISCALWIRERASPUNS is set, adds the converter's answer and a status file with the
 * next receipt number and a unique stamp.
 */
#include "converters/fiscal_wire.h"

#include <array>

#include "converters/answer_name.h"
#include "converters/conversion_handover.h"
#include "converters/converter_input.h"
#include "device/number_format.h"
#include "device/programming.h"
#include "device/receipt_operations.h"
#include "device/reports.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "receipts/native_line.h"
#include "server/text.h"

namespace zorvane {
namespace {

// The group of a percent that is not among the printer's rates, and of "0%".
constexpr const char* kOtherGroup = "5";

// Every "CUI:" is removed, wherever it appears in the field.
std::string WithoutBuyerMark(const std::string& text) { return ReplaceAll(text, "CUI:", ""); }

std::string BuyerLine(const DatecsFields& line) { return NativeLineOf({"C", WithoutBuyerMark(line.Text(2))}); }

std::string BuyerTextLine(const DatecsFields& line) {
  std::string text("C|");
  // Field 2 without the mark, " | ", field 3, then a closing "|".
  text.append(WithoutBuyerMark(line.Text(2))).append(" | ").append(line.Text(3)).append(1, '|');
  return text;
}

// A percent ("9%", "19.00%") is looked up among the rates ("19.00|9.00|5.00|0.00|0.00"):
// its position from 1 is the group. Anything else is the group as given.
std::string VatGroup(const std::string& field, const std::string& rates) {
  // A field without "%" is taken as the group number itself.
  if (field.find('%') == std::string::npos) return NativeFieldText(field);
  const std::string percent = Trim(ReplaceAll(field, "%", ""));
  // Exactly "0%" goes to group 5 before any lookup.
  if (Trim(field) == "0%") return kOtherGroup;
  // Both sides are compared as two-decimal text, so "9%" is looked for as "9.00".
  const std::string wanted = FormatDecimal(ParseAmount(percent), 2);
  std::size_t start = 0;
  // Example: "9%" against "19.00|9.00|5.00|0.00|0.00" skips "19.00" and matches "9.00", giving
  // group "2".
  for (int group = 1;; ++group) {
    const std::size_t bar = rates.find('|', start);
    if (rates.substr(start, bar == std::string::npos ? std::string::npos : bar - start) == wanted)
      return std::to_string(group);
    // The last segment is compared before falling back to group 5.
    if (bar == std::string::npos) return kOtherGroup;
    start = bar + 1;
  }
}

std::string PaymentLine(int type, const std::string& amount, bool noMap) {
  // Example: type 2 becomes 3 here but stays 2 in kKept; types 4 and 5 share one printer type in
  // both tables.
  static constexpr std::array<int, 10> kMapped{0, 1, 3, 4, 5, 5, 6, 7, 8, 9};
  static constexpr std::array<int, 10> kKept{0, 1, 2, 3, 4, 4, 5, 6, 7, 8};
  // A type outside 0 to 9 gives an empty line.
  if (type < 0 || type > 9) return "";
  return NativeLineOf({"P", std::to_string((noMap ? kKept : kMapped)[type]), amount});
}

// "<year>_<month>_<day>_<hour>_<minute>_<second>_<milliseconds mod 1000>"
std::string UniqueStamp(const platform::LocalTime& start, std::int64_t elapsedMs) {
  std::string stamp;
  for (const int part : {start.year, start.month, start.day, start.hour, start.minute, start.second})
    stamp.append(std::to_string(part)).append(1, '_');
  return stamp.append(std::to_string(elapsedMs % 1000));
}

}  // namespace

const DatecsDialect kFiscalWireDialect{BuyerLine, BuyerTextLine, VatGroup, PaymentLine, 'L', true};

void ConvertFiscalWireFile(Server& server, const std::string& path) {
  // Taken before preparation, so the stamp's elapsed time covers the whole conversion.
  const platform::LocalTime start = server.clock.Now();
  const std::int64_t startMs = server.clock.MonotonicMs();
  const Settings& settings = server.settings;
  std::vector<std::string> lines;
  if (!PrepareConversion(server, path, lines, BuyerLinesFirst)) return;
  const std::string output = settings.SERVERDIR + "[FISCALWIRE]" + platform::FileNameOf(path);
  // Stops while a native file with this output name still waits to be printed.
  if (!NativeOutputFree(server, path, output)) return;
  const DatecsConversion conversion = ConvertDatecsLines(
      lines, kFiscalWireDialect, {settings.NOMAPDATECS, settings.SERIEDATECS, GetTaxPercents(server)});

  ConvertedFile converted{path, settings.FISCALWIRE, {}, {}, {}, {}, {}};
  QueueNativeFiles(server, output, conversion, DatecsCommandFileName, converted);
  // DATECSSTERGE is deleted only when MerovoPresent holds.
  if (MerovoPresent(server) && !settings.DATECSSTERGE.empty())
    converted.deletions.push_back(server.InWorkingFolder(settings.DATECSSTERGE));
  if (!settings.FISCALWIRERASPUNS.empty()) {
    const AnswerName answer = ExpandAnswerName(server.InWorkingFolder(settings.FISCALWIRERASPUNS), path, start);
    converted.answers.push_back({answer.Path(), CrLfText(conversion.answer), 15});
    // The status line tells the receipt's number to come and the conversion's identity.
    std::string status("OK;Z=");
    // NR is the receipt number to come: the current one plus 1.
    status.append(ZFolderName(server)).append(";NR=").append(std::to_string(GetBonNumber(server) + 1));
    // Example: answer name "a1" for input "bon.inp" gives "UNIQUE_ID=a1.inp".
    status.append("|UNIQUE_ID=").append(answer.name).append(1, '.').append(ExtensionOf(platform::FileNameOf(path)));
    status.append(1, '|').append(UniqueStamp(start, server.clock.MonotonicMs() - startMs)).append("\r\n");
    // Beside the answer, with the same name and ".nrb", converted to the single-byte code page.
    converted.answers.push_back({answer.folder + answer.name + ".nrb", platform::Utf8ToAnsi(status), 0});
  }
  // Logged only after a successful hand-over.
  if (HandOverConversion(server, converted)) LogConversion(server, "FiscalWire", path, output, conversion);
}

}  // namespace zorvane
