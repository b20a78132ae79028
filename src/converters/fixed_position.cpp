/*
 * Reads fixed-position receipt files whose first line is a KARAT, ZEKA or TREMOL header, and turns
 * each following line into native sale, void, payment, text, buyer or adjustment lines, or cash
 * commands. The first non-blank character of a line decides how it is read. Positions splits a
 * line into UTF-8 characters counted from 1, and the Converter checks the digits at set positions.
 * The first line it cannot read stops the conversion and empties the whole result.
 * ConvertFixedFile reorders the input and skips files kept unchanged. It moves unreadable files to
 * bad, draws a free "[TREMOL]" output name, writes FprWin answers around the hand-over and, by
 * mode, decides whether the input is kept or deleted.
 */
#include "converters/fixed_position.h"

#include <algorithm>

#include "converters/answer_name.h"
#include "converters/conversion_handover.h"
#include "converters/converter_input.h"
#include "converters/datecs_family.h"
#include "converters/fprwin_answer.h"
#include "converters/kept_inputs.h"
#include "device/receipt_operations.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "receipts/archive.h"
#include "server/text.h"

namespace zorvane {
namespace {

// Sale names are padded or cut to exactly this many characters.
constexpr std::size_t kNameWidth = 42;
// A sale ends in a block of 21 characters: price (8 digits), price kind, quantity (9
// digits, thousandths), VAT group, department, and one character not read.
constexpr std::size_t kBlockWidth = 21;
constexpr std::string_view kBuyerMark = "CUI:";
constexpr std::string_view kBuyerLineStart = "PCUI:";
constexpr std::string_view kFirstHeader = "KARAT";
constexpr std::string_view kClosing = "END KARAT";
// Output names drawn with the next counter while taken; then the input waits.
constexpr int kOutputNameTries = 1000;

// Compared after trimming and uppercasing, so " karat " counts.
bool IsFixedHeader(const std::string& line) {
  const std::string header = Upper(Trim(line));
  return header == "KARAT" || header == "ZEKA" || header == "TREMOL";
}

// Empty text counts as all digits, so callers check the length themselves.
bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "12" in whole units: "12.00".
std::string WholeUnitsText(std::string_view digits) { return std::to_string(SaturatedInteger(digits)) + ".00"; }

// A line by its character positions, counted from 1.
class Positions {
 public:
  // The characters are views into line, so a Positions must not outlive the string it was built
  // from.
  explicit Positions(std::string_view line) : characters_(platform::Characters(line)) {}

  std::size_t Size() const { return characters_.size(); }

  // Positions first to last; empty when last comes before first.
  std::string Text(std::size_t first, std::size_t last) const {
    std::string text;
    // Positions past the end are skipped, so the text can be shorter than asked for.
    for (std::size_t at = first; at <= last && at <= characters_.size(); ++at) text.append(characters_[at - 1]);
    return text;
  }

 private:
  std::vector<std::string_view> characters_;
};

class Converter {
 public:
  explicit Converter(bool noMap) : noMap_(noMap) {}

  FixedConversion Run(const std::vector<std::string>& lines) {
    // Without a known header unreadable is set first, so the loop below converts nothing.
    if (lines.empty() || !IsFixedHeader(lines[0])) {
      result_.unreadable = "antetul \"";
      result_.unreadable.append(lines.empty() ? "" : lines[0]).append("\" nu este KARAT, ZEKA sau TREMOL");
    }
    for (std::size_t i = 1; i < lines.size() && result_.unreadable.empty(); ++i) {
      line_ = lines[i];
      // One-based, for messages that quote the line.
      lineNo_ = i + 1;
      // Only the line right after the header may be the buyer line.
      Convert(i == 1);
    }
    // A receipt without one of its lines would be worse than none.
    if (!result_.unreadable.empty()) return {{}, std::move(result_.unreadable)};
    // A closing "P|0|0" ends every readable receipt.
    result_.receipt.push_back("P|0|0");
    return std::move(result_);
  }

 private:
  void Convert(bool second) {
    // Positions count from the line's first character; blanks before it are left out.
    const std::size_t start = line_.find_first_not_of(" \t");
    if (start == std::string::npos) return;
    const std::string text = line_.substr(start);
    const Positions line(text);
    switch (text[0]) {
      case '*':
        return Sale(line);
      case 'R':
      case 'r':
        return PaymentOrCash(line);
      case 'T':
      case 't':
        // A T line carries its payment type at position 11.
        return Payment(line, 11);
      case 'P':
      case 'p':
        return Text(line, second && Upper(text).starts_with(kBuyerLineStart));
      case '+':
        return Adjustment(line, false);
      case '-':
        return Adjustment(line, true);
      default:
        // The closing "END KARAT" is ignored; any other unknown line is dropped, and the
        // conversion goes on.
        if (Upper(Trim(text)) != kClosing) result_.dropped.push_back("linie necunoscuta: " + line_);
    }
  }

  // Always returns false, so checks can end with "|| Unreadable(...)".
  bool Unreadable(const std::string& why) {
    result_.unreadable = "linia ";
    result_.unreadable.append(std::to_string(lineNo_)).append(" (").append(line_).append("): ").append(why);
    return false;
  }

  // Positions first to last, all digits.
  bool Digits(const Positions& line, std::size_t first, std::size_t last, std::string& digits) {
    std::string where = "pozitiile ";
    where.append(std::to_string(first)).append(1, '-').append(std::to_string(last));
    // A line shorter than the last position is unreadable rather than read short.
    if (line.Size() < last) return Unreadable("prea scurta pentru " + where);
    digits = line.Text(first, last);
    // Example: positions 14-21 of "...0000125A" fail when any of the eight characters is not a
    // digit.
    return AllDigits(digits) || Unreadable(where + " nu sunt cifre");
  }

  // Whole units (kind 0) or hundredths (kind 2).
  bool Value(const std::string& digits, const std::string& kind, std::string& value) {
    if (kind == "0") value = WholeUnitsText(digits);
    if (kind == "2") value = HundredthsText(digits);
    // Example: digits "12" of kind "0" give "12.00"; of kind "2", hundredths.
    return kind == "0" || kind == "2" || Unreadable("felul valorii \"" + kind + "\" nu este 0 sau 2");
  }

  void Sale(const Positions& line) {
    const std::size_t size = line.Size();
    // At least 22 characters: the "*" at position 1 and the 21-character block.
    if (size < kBlockWidth + 1) return void(Unreadable("prea scurta pentru o vanzare"));
    // Example: a 30-character line has its block at positions 10 to 30; position 30 is not read.
    const std::size_t blockStart = size - kBlockWidth + 1;
    // The unread last character is searched too, so a "-" there also marks a void.
    const bool isVoid = line.Text(blockStart, size).find('-') != std::string::npos;
    // A void marks itself with "-" anywhere in the block, where it reads as "0".
    const std::string block = ReplaceAll(line.Text(blockStart, size - 1), "-", "0");
    // Twenty digits are needed: the block without its unread last character.
    if (!AllDigits(block) || block.size() != kBlockWidth - 1)
      return void(Unreadable("blocul de la sfarsitul liniei nu este format din cifre"));
    std::string price;
    // Block offsets: price 0-7, kind 8, quantity 9-17, VAT group 18, department 19.
    if (!Value(block.substr(0, 8), block.substr(8, 1), price)) return;
    const std::string quantity = ScaledText(SaturatedInteger(block.substr(9, 9)), 3);
    const std::string vat = block.substr(18, 1);
    const std::string department = block.substr(19, 1);
    // The name runs from position 2 and stops one position before the block; for a 30-character
    // line, positions 2 to 8.
    const std::string name = platform::PaddedOrCut(NativeFieldText(line.Text(2, size - kBlockWidth - 1)), kNameWidth);
    if (isVoid) {
      return result_.receipt.push_back(
          NativeLineOf({"S", name, vat, price, quantity, department == "0" ? "" : department}));
    }
    std::string sale = NativeLineOf({"V", name, vat, price, quantity, "0", "0"});
    // Department "0" is left off a sale line entirely.
    if (department != "0") sale.append(1, '|').append(department);
    result_.receipt.push_back(sale);
  }

  // Without NOMAPFPRWIN types 2 to 8 are the printer's 3 to 9.
  std::string PaymentType(const std::string& digit) const {
    const int type = IntegerValue(digit);
    // Example: without noMap, type 3 becomes 4 while 0 and 1 stay as they are.
    return std::to_string(noMap_ || type < 2 ? type : type + 1);
  }

  void Payment(const Positions& line, std::size_t typeAt) {
    std::string type;
    std::string amount;
    // The amount is at positions 14-21, in hundredths.
    if (!Digits(line, typeAt, typeAt, type) || !Digits(line, 14, 21, amount)) return;
    // Type 9 makes the whole file unreadable.
    if (type == "9") return void(Unreadable("tipul de plata 9 nu exista"));
    result_.receipt.push_back(NativeLineOf({"P", PaymentType(type), HundredthsText(amount)}));
  }

  void PaymentOrCash(const Positions& line) {
    const std::string selector = line.Text(3, 3);
    // A "+" or "-" at position 3 is cash in or out; anything else there is a payment type.
    if (selector != "-" && selector != "+") return Payment(line, 3);
    std::string amount;
    // Cash amounts are at positions 4-11, in hundredths.
    if (!Digits(line, 4, 11, amount)) return;
    result_.commands.push_back({CommandFile::Cash, NativeLineOf({selector, HundredthsText(amount)})});
  }

  void Text(const Positions& line, bool buyer) {
    if (buyer) {
      std::string buyerLine("C|");
      return result_.receipt.push_back(
          buyerLine.append(line.Text(kBuyerLineStart.size() + 1, line.Size())).append("| |"));
    }
    // Text lines start at position 2, after the "P".
    result_.receipt.push_back(NativeLineOf({"T", NativeFieldText(line.Text(2, line.Size()))}));
  }

  void Adjustment(const Positions& line, bool discount) {
    std::string digits;
    std::string vat;
    std::string value;
    // At least 11 characters: amount 2-9, kind 10, and the VAT group in the last position.
    if (line.Size() < 11) return void(Unreadable("prea scurta pentru un adaos sau un discount"));
    if (!Digits(line, 2, 9, digits) || !Value(digits, line.Text(10, 10), value) ||
        !Digits(line, line.Size(), line.Size(), vat))
      return;
    // A zero discount stays unsigned.
    if (discount && SaturatedInteger(digits) != 0) value.insert(0, 1, '-');
    result_.receipt.push_back(NativeLineOf({"U", "0", value, vat}));
  }

  const bool noMap_;
  FixedConversion result_;
  std::string line_;
  std::size_t lineNo_ = 0;
};

// SERVERDIR + "[TREMOL]" + the input's name + a counter from the millisecond clock +
// "." + its extension, the counter drawn again while the name is taken; empty (logged
// once) when none is free.
std::string FreeOutputName(Server& server, const std::string& path) {
  const std::string name = platform::FileNameOf(path);
  const std::string extension = ExtensionOf(name);
  std::int64_t counter = server.clock.MonotonicMs();
  // The counter starts from the millisecond clock and rises by one per try, up to kOutputNameTries
  // names.
  for (int tries = 0; tries < kOutputNameTries; ++tries, ++counter) {
    // Example: input "bon.txt" and counter 812 give "[TREMOL]bon812.txt" in SERVERDIR.
    std::string output = server.settings.SERVERDIR + "[TREMOL]" + NameWithoutExtension(name);
    output.append(std::to_string(counter));
    // A name without extension gets no "." at its end: Windows would drop it.
    if (!extension.empty()) output.append(1, '.').append(extension);
    if (!platform::FileExists(platform::PathOf(output))) {
      // A free name ends any earlier waiting state for this input.
      EndWaiting(server, path);
      return output;
    }
  }
  LogWaitingOnce(server, path,
                 "Fisierul " + path + " asteapta: niciun nume liber pentru bonul sau in " + server.settings.SERVERDIR);
  return "";
}

// FprWin's answers go into the backup of the first FprWin folder, whichever folder the
// file came from (its own when FPRWIN is not set).
std::string ArchiveFolder(const Server& server, const std::string& path, int mode) {
  // Mode 1 archives into TREMOL.
  if (mode != 5) return server.settings.TREMOL;
  if (!server.settings.FPRWIN.empty()) return server.settings.FPRWIN;
  // The input's own folder, with its trailing separator.
  return path.substr(0, path.size() - platform::FileNameOf(path).size());
}

void LogInputLines(Server& server, const std::string& format, const std::string& path,
                   const std::vector<std::string>& lines) {
  // Each input line is logged with its one-based number.
  for (std::size_t i = 0; i < lines.size(); ++i)
    server.log.WriteLog(format + ": " + path + " linia " + std::to_string(i + 1) + ": " + lines[i]);
}

}  // namespace

FixedConversion ConvertFixedLines(const std::vector<std::string>& lines, bool noMap) {
  return Converter(noMap).Run(lines);
}

bool KaratBuyerLinesFirst(const std::string& text, std::vector<std::string>& lines) {
  // The search starts at index 1, so "CUI:" only at the very start does not reorder.
  if (text.find(kBuyerMark, 1) == std::string::npos || lines.empty() || !IsFixedHeader(lines[0])) return false;
  // The header is written as "KARAT" whatever the original header was.
  std::vector<std::string> ordered{std::string(kFirstHeader)};
  for (const std::string& line : lines)
    if (line.find(kBuyerMark) != std::string::npos) ordered.push_back(line);
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (lines[i].find(kBuyerMark) == std::string::npos && lines[i].find(kFirstHeader) == std::string::npos)
      ordered.push_back(lines[i]);
  ordered.emplace_back(kClosing);
  // Returns false when the order is already right, so the input stays as read.
  if (ordered == lines) return false;
  lines = std::move(ordered);
  return true;
}

std::string FixedCommandFileName(const Server& server, const std::string& input, const CommandFile&,
                                 const std::string& stamp, std::int64_t counter) {
  std::string name = server.settings.SERVERDIR + platform::FileNameOf(input);
  // Example: input "bon.txt", stamp S and counter 3 give "bon.txtS-3.txt" in SERVERDIR.
  return name.append(stamp).append(1, '-').append(std::to_string(counter)).append(".txt");
}

std::string ConvertFixedFile(Server& server, const std::string& path, int mode) {
  const Settings& settings = server.settings;
  const std::string format = mode == 5 ? "FprWin" : "Tremol";
  std::vector<std::string> lines;
  // Buyer lines are moved forward before the lines are read.
  if (!PrepareConversion(server, path, lines, KaratBuyerLinesFirst)) return "";
  if (KeptUnchanged(server, path)) return "";
  const FixedConversion conversion = ConvertFixedLines(lines, settings.NOMAPFPRWIN);
  if (!conversion.unreadable.empty()) {
    // The input lines are logged before the file is moved away, so the log keeps what was refused.
    LogInputLines(server, format, path, lines);
    const ArchivedFile bad = MoveToBad(server, path);
    server.log.WriteLog(format + ": " + path + " - nu se tipareste, mutat in " + bad.path + ": " +
                        conversion.unreadable);
    return "";
  }
  const std::string output = FreeOutputName(server, path);
  // No free name: the input waits for a later pass.
  if (output.empty()) return "";

  // The register learns the number of the receipt to come before and after the conversion.
  const std::string answer = settings.FPRWINRASPUNS.empty() ? "" : server.InWorkingFolder(settings.FPRWINRASPUNS);
  // No answer is written before the hand-over when FPRWINNUSTERGE keeps the input.
  const bool answered = !answer.empty() && !settings.FPRWINNUSTERGE;
  if (answered) WriteFprWinAnswer(server, answer, FprWinAnswerText(GetBonNumber(server) + 1), FprWinStaging::Renamed);

  ConvertedFile converted{path, ArchiveFolder(server, path, mode), {}, {}, {}, {}, {}};
  QueueNativeFiles(server, output, conversion, FixedCommandFileName, converted);
  if (mode == 5) {
    using Input = ConvertedFile::Input;
    converted.inputGoes = settings.FPRWINNUSTERGE ? Input::CopiedAndKept : Input::CopiedThenDeleted;
    // A negative FPRWINWAIT counts as no pause.
    converted.pauseBeforeInputDeleteMs = std::max(0, settings.FPRWINWAIT);
    if (answered) {
      const std::string text = FprWinAnswerText(GetBonNumber(server) + 1);
      // The same answer, with the number read again after queueing, is given to the hand-over
      // twice.
      converted.answers = {{answer, text, 0, true}, {answer, text, 0, true}};
    }
  }
  // A failed hand-over returns empty without logging the lines or the conversion.
  if (!HandOverConversion(server, converted)) return "";
  LogInputLines(server, format, path, lines);
  LogConversion(server, format, path, output, conversion);
  // A conversion without a receipt reports no path, even after a successful hand-over.
  return conversion.HasReceipt() ? output : "";
}

}  // namespace zorvane
