/*
 * Turns a point-of-sale record file, with records split at "^" and a code in field 1, into native
 * receipt lines plus separate cash and report commands, and queues them for printing. A Converter
 * walks the records once, in order. It keeps the last sale or subtotal line it wrote, so the
 * record right after it can rewrite that line in place, and it holds the buyer line back so it can
 * be put first at the end. ConvertFiscalNetFile prepares the input and picks a free output name.
 * It then writes a single-byte working copy of the receipt beside the input, adds an optional
 * answer carrying the receipt number, and hands everything over; on a failed hand-over it deletes
 * the working copy.
 */
#include "converters/fiscal_net.h"

#include <optional>
#include <utility>

#include "converters/answer_name.h"
#include "converters/conversion_handover.h"
#include "converters/converter_input.h"
#include "converters/datecs_family.h"
#include "device/receipt_operations.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "receipts/archive.h"
#include "server/text.h"

namespace zorvane {
namespace {

// The copy of the native lines kept beside the input while it is converted.
constexpr std::string_view kWorkingTail = ".zorvane";

// The line a discount or markup record may adjust: the sale or subtotal line written
// for the record right before it.
struct Adjustable {
  // Position in result_.receipt of the line to rewrite; it stays valid because lines are only
  // appended until Run inserts the buyer, which happens after every adjustment.
  std::size_t index = 0;
  // True for the "U|0|0" line of an ST record; head and department are then left empty.
  bool subtotal = false;
  std::string head;        // a sale's "V|name~unit|vat|price|quantity"
  std::string department;  // a sale's department
};

class Converter {
 public:
  // Each record is converted in file order; current_ keeps the raw line so Drop can quote it.
  NativeConversion Run(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      current_ = line;
      Convert(SplitFieldsAt(line, '^'));
    }
    // The printer takes the buyer only as the receipt's first line.
    if (buyer_) result_.receipt.insert(result_.receipt.begin(), *buyer_);
    // Moving result_ out leaves this Converter spent, which is why ConvertFiscalNetLines builds a
    // fresh one for each call.
    return std::move(result_);
  }

 private:
  void Drop(const std::string& why) {
    // Blank records vanish silently; any other unusable record is kept as the reason followed by
    // the whole original line.
    if (!Trim(current_).empty()) result_.dropped.push_back(why + ": " + current_);
  }

  void Write(std::string line) { result_.receipt.push_back(std::move(line)); }

  void Convert(const DatecsFields& record) {
    // Trimmed and uppercased, so " vs " is handled as "VS".
    const std::string code = Upper(Trim(record.Text(1)));
    // Only the record right after a sale or a subtotal can adjust it.
    const std::optional<Adjustable> previous = std::exchange(adjustable_, std::nullopt);
    // Sale sets adjustable_ only for a real sale; a void returns before it, so an adjustment after
    // a void is dropped.
    if (code == "S" || code == "VS") return Sale(record, code == "VS");
    if (code == "ST") {
      // The index is taken before Write, so it points at the "U|0|0" line about to be appended.
      adjustable_ = Adjustable{result_.receipt.size(), true, {}, {}};
      return Write("U|0|0");
    }
    // The adjustment gets previous, since adjustable_ is already cleared; of two adjustments in a
    // row, the second has no target and is dropped.
    if (code == "DP" || code == "MP" || code == "DV" || code == "MV") return Adjust(code, record.Text(2), previous);
    if (code == "TL") return Write(NativeLineOf({"T", NativeFieldText(record.Text(2))}));
    if (code == "P") return Payment(record);
    if (code == "I" || code == "O") {
      const std::string amount = NativeFieldText(Trim(record.Text(2)));
      // Cash in ("I" gives "+") and out ("O" gives "-") go to a cash command file, not into the
      // receipt.
      return result_.commands.push_back({CommandFile::Cash, NativeLineOf({code == "I" ? "+" : "-", amount})});
    }
    if (code == "CF") {
      // Only the first CF record sets the buyer; each later one is dropped.
      if (buyer_) return Drop("al doilea cod fiscal");
      buyer_ = NativeLineOf({"C", NativeFieldText(record.Text(2)), " ", " ", " "});
      return;
    }
    // The record's code itself, "X" or "Z", is the report command's text.
    if (code == "X" || code == "Z") return result_.commands.push_back({CommandFile::Report, code});
    if (code == "VB" || code == "DS" || code == "MD") return Drop("inregistrare fara efect");
    Drop("cod necunoscut");
  }

  void Sale(const DatecsFields& record, bool isVoid) {
    std::string name = record.Text(2);
    // Field 2 and the unit from field 5 are joined with "~" before the whole name is escaped.
    name.append(1, '~').append(record.Text(5));
    const std::string vat = NativeFieldText(record.Text(6));
    const std::string price = HundredthsText(record.Text(3));
    // Field 4 is taken as thousandths, as the price in field 3 is taken as hundredths.
    const std::string quantity = ScaledText(SaturatedInteger(record.Text(4)), 3);
    const std::string department = NativeFieldText(record.Text(7));
    // Set by voids too; a value adjustment on a subtotal carries this group.
    lastVat_ = vat;
    if (isVoid) return Write(NativeLineOf({"S", NativeFieldText(name), vat, price, quantity, department}));
    const std::string head = NativeLineOf({"V", NativeFieldText(name), vat, price, quantity});
    // The head is kept so Adjust can rebuild the line with the adjustment in place of the two "0"
    // fields.
    adjustable_ = Adjustable{result_.receipt.size(), false, head, department};
    Write(NativeLineOf({head, "0", "0", department}));
  }

  // Percents (DP, MP) and values (DV, MV) in hundredths; discounts (D) lower.
  void Adjust(const std::string& code, const std::string& given, const std::optional<Adjustable>& target) {
    if (!target) return Drop("ajustare fara vanzare sau subtotal inainte");
    const std::int64_t hundredths = SaturatedInteger(given);
    // Example: DV "250" gives -250, written with two decimals as a 2.50 discount; MP "1000" gives
    // a 10.00 markup.
    const std::string value = ScaledText(code[0] == 'D' ? -hundredths : hundredths, 2);
    // Adjust is called only for DP, MP, DV and MV, so code has a second character: "P" is a
    // percent, "V" a value.
    const bool percent = code[1] == 'P';
    std::string& line = result_.receipt[target->index];
    if (!target->subtotal) {
      // On a sale the adjustment replaces the two zeros: the value, then "0" for a percent or "1"
      // for a value.
      line = NativeLineOf({target->head, value, percent ? "0" : "1", target->department});
    } else {
      // On a subtotal a percent is "U|1|value" and a value is "U|0|value|group", with the group of
      // the last sale or void.
      line = percent ? NativeLineOf({"U", "1", value}) : NativeLineOf({"U", "0", value, lastVat_});
    }
  }

  // Types 1 and 2 are the printer's 0 and 1; the others are passed on.
  void Payment(const DatecsFields& record) {
    const std::string given = Trim(record.Text(2));
    const std::int64_t type = SaturatedInteger(given);
    // Example: type "1" becomes "0", "2" becomes "1", and "5" is passed on as "5".
    const std::string native = type < 3 ? std::to_string(type - 1) : NativeFieldText(given);
    Write(NativeLineOf({"P", native, HundredthsText(record.Text(3))}));
  }

  NativeConversion result_;
  std::optional<Adjustable> adjustable_;
  std::optional<std::string> buyer_;
  std::string lastVat_;  // of the last sale or void
  std::string current_;
};

// The point-of-sale program's own file, and the working copy of a conversion.
bool NotAnInput(const std::string& name) {
  const std::string upper = Upper(name);
  // Case-insensitive, so "nrbon.txt" and any name ending in the working tail are skipped.
  return upper == "NRBON.TXT" || upper.ends_with(Upper(kWorkingTail));
}

std::string WaitText(const std::string& path, const std::string& reason) {
  std::string text("Fisierul ");
  return text.append(path).append(" asteapta: ").append(reason);
}

// "[FiscalNet][<stamp>]<input name>.<counter>.txt"
std::string FiscalNetCommandFileName(const Server& server, const std::string& input, const CommandFile&,
                                     const std::string& stamp, std::int64_t counter) {
  std::string name = server.settings.SERVERDIR;
  // SERVERDIR is joined without a separator; only the input's file name is used.
  name.append("[FiscalNet][").append(stamp).append(1, ']').append(platform::FileNameOf(input));
  // Example: input "bon.txt" with counter 2 gives "[FiscalNet][<stamp>]bon.txt.2.txt".
  return name.append(1, '.').append(std::to_string(counter)).append(".txt");
}

}  // namespace

NativeConversion ConvertFiscalNetLines(const std::vector<std::string>& lines) { return Converter().Run(lines); }

void ConvertFiscalNetFile(Server& server, const std::string& path) {
  const std::string name = platform::FileNameOf(path);
  // Skipped before anything is read, so these files never wait or get logged.
  if (NotAnInput(name)) return;
  const Settings& settings = server.settings;
  std::vector<std::string> lines;
  // No line reordering for this format.
  if (!PrepareConversion(server, path, lines, nullptr)) return;
  std::string output = settings.SERVERDIR + "[FiscalNet][";
  output.append(platform::FormatTime(server.clock.Now(), "%yyyy%mm%dd%hh%ii%ss")).append(1, ']').append(name);
  // An empty result means no free numbered name; the input then waits for a later pass.
  output = FreeNumberedName(output, ".txt");
  if (output.empty()) return LogWaitingOnce(server, path, WaitText(path, "niciun nume liber in " + settings.SERVERDIR));
  const NativeConversion conversion = ConvertFiscalNetLines(lines);

  // FISCALNET is stored without its trailing separator, so one is added for the archive folder.
  ConvertedFile converted{path, settings.FISCALNET + platform::PathSeparator(), {}, {}, {}, {}, {}};
  QueueNativeFiles(server, output, conversion, FiscalNetCommandFileName, converted);
  // The native lines beside the input, single-byte; a leftover of a killed conversion is
  // overwritten. The hand-over deletes it once the receipt is queued.
  const std::string working = path + std::string(kWorkingTail);
  // Written as CRLF lines in the single-byte code page; a failed write leaves the input waiting.
  if (!platform::WriteWholeFile(platform::PathOf(working), platform::Utf8ToAnsi(CrLfText(conversion.receipt))))
    return LogWaitingOnce(server, path, WaitText(path, working + " nu poate fi scris"));
  EndWaiting(server, path);
  // The hand-over removes the working copy along with the input's other deletions.
  converted.deletions.push_back(working);
  if (!settings.FISCALNETRASPUNS.empty()) {
    const std::string answer =
        server.InWorkingFolder(ReplaceAll(settings.FISCALNETRASPUNS, "*", NameWithoutExtension(name)));
    std::string text("BONOK=1\r\nNRBON=");
    text.append(std::to_string(GetBonNumber(server))).append("\r\n");
    converted.answers.push_back({answer, text, 0});
  }
  // On failure the working copy goes too, so the next pass starts without it.
  if (!HandOverConversion(server, converted)) {
    platform::ForceDelete(platform::PathOf(working));
    return;
  }
  // Logged only after a successful hand-over.
  LogConversion(server, "FiscalNet", path, output, conversion);
}

}  // namespace zorvane
