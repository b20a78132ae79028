/*
 * Converts one file of the Datecs folder: once PrepareConversion has read it with buyer lines
 * first, it waits while "[DATECS]<name>" is still in SERVERDIR, then converts the lines with
 * kDatecsDialect. The result is packed into a ConvertedFile with the receipt, command files and,
 * when DATECSRASPUNS is set, the answer; when Merovo is present, deletions, empty answers and
 * clean-up masks are added. Only a successful hand-over is logged as a conversion.
 */
#include "converters/datecs.h"

#include "converters/answer_name.h"
#include "converters/conversion_handover.h"
#include "converters/converter_input.h"
#include "platform/paths.h"
#include "server/text.h"

namespace zorvane {
namespace {

std::string WithoutBuyerMark(const std::string& text) { return ReplaceAll(text, "CUI:", ""); }

// Fields 2 to 4 follow "C|" with nothing between them, and only field 2 loses its "CUI:".
std::string BuyerLine(const DatecsFields& line) {
  std::string text("C|");
  return text.append(WithoutBuyerMark(line.Text(2))).append(line.Text(3)).append(line.Text(4));
}

// Here "CUI:" is removed from all three fields joined, and two empty fields follow.
std::string BuyerTextLine(const DatecsFields& line) {
  std::string text("C|");
  return text.append(WithoutBuyerMark(line.Text(2) + line.Text(3) + line.Text(4))).append(" |  | ");
}

// The rates are not used: the group is field 7 as a whole number.
std::string VatGroup(const std::string& field, const std::string&) { return std::to_string(IntegerValue(field)); }

// Types 2 and 3 are the printer's 3 and 4 unless NOMAPDATECS; type 4 asks for the subtotal.
std::string PaymentLine(int type, const std::string& amount, bool noMap) {
  // Type 4 is tested before the range check; type 2 without NOMAPDATECS gives "P|3|<amount>", a
  // type outside 0 to 8 gives empty and the line is dropped.
  if (type == 4) return "U|0|0";
  if (type < 0 || type > 8) return "";
  const int native = !noMap && (type == 2 || type == 3) ? type + 1 : type;
  return NativeLineOf({"P", std::to_string(native), amount});
}

// "<folder><sep>*.<extension>" of a path setting; empty without an extension, which
// would name every file of its folder.
std::string CleanMask(const Server& server, const std::string& setting) {
  if (setting.empty()) return "";
  const std::string path = server.InWorkingFolder(setting);
  const std::string extension = ExtensionOf(platform::FileNameOf(path));
  if (extension.empty()) return "";
  // "<folder>\a.dat" gives "<folder>\*.dat": the path up to its separator, then the extension.
  std::string mask = path.substr(0, path.size() - platform::FileNameOf(path).size());
  return mask.append("*.").append(extension);
}

}  // namespace

// An adjustment right after a "T" payment line applies to the subtotal; "L" and "X" lines are not
// recognized in this dialect.
const DatecsDialect kDatecsDialect{BuyerLine, BuyerTextLine, VatGroup, PaymentLine, 'T', false};

void ConvertDatecsFile(Server& server, const std::string& path) {
  const Settings& settings = server.settings;
  std::vector<std::string> lines;
  if (!PrepareConversion(server, path, lines, BuyerLinesFirst)) return;
  const std::string output = settings.SERVERDIR + "[DATECS]" + platform::FileNameOf(path);
  if (!NativeOutputFree(server, path, output)) return;
  const DatecsConversion conversion =
      ConvertDatecsLines(lines, kDatecsDialect, {settings.NOMAPDATECS, settings.SERIEDATECS, ""});

  // The input folder is DATECS; the input goes by default, archived after the answers.
  ConvertedFile converted{path, settings.DATECS, {}, {}, {}, {}, {}};
  QueueNativeFiles(server, output, conversion, DatecsCommandFileName, converted);
  const bool merovo = MerovoPresent(server);
  if (merovo && !settings.DATECSSTERGE.empty())
    converted.deletions.push_back(server.InWorkingFolder(settings.DATECSSTERGE));
  if (!settings.DATECSRASPUNS.empty()) {
    const AnswerName answer =
        ExpandAnswerName(server.InWorkingFolder(settings.DATECSRASPUNS), path, server.clock.Now());
    // The pauses around the answer give a reader that polls it time to see each state.
    converted.pauseBeforeAnswersMs = 15 + 15 + 50;
    converted.answers.push_back({answer.Path(), CrLfText(conversion.answer), 150});
    // Merovo reads an empty answer, in its own folder and in "..\..\Local".
    if (merovo) {
      const std::string sep(1, platform::PathSeparator());
      std::string local = answer.folder;
      local.append("..").append(sep).append("..").append(sep).append("Local").append(sep).append(answer.FileName());
      // After the Ok answer and its pause, the same path is published again, empty.
      converted.answers.push_back({answer.Path(), "", 0});
      converted.answers.push_back({local, "", 0});
    }
  }
  if (merovo) {
    // Each of the three settings that names a file with an extension adds a mask.
    for (const std::string* setting : {&settings.DATECSSTERGE, &settings.DATECSSTERGE2, &settings.DATECSSTERGE3}) {
      const std::string mask = CleanMask(server, *setting);
      if (!mask.empty()) converted.cleanMasks.push_back(mask);
    }
  }
  // When the hand-over fails nothing is logged here and the input stays for a later pass.
  if (HandOverConversion(server, converted)) LogConversion(server, "Datecs", path, output, conversion);
}

}  // namespace zorvane
