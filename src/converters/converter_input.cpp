/*
 * Gathers what the converters do alike before and after their own line rules. PrepareConversion
 * checks SERVERDIR, waits on any conversion still recorded, then reads the input through
 * ReadConverterInput, which may rewrite it reordered through a ".cuitmp1" copy. QueueNativeFiles
 * fills a ConvertedFile with the receipt and uniquely named command files, and LogConversion
 * reports once it has been handed over. Waits are logged once per subject through the server's
 * convertersWaiting set, which EndWaiting clears.
 */
#include "converters/converter_input.h"

#include <algorithm>

#include "converters/datecs_family.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "receipts/native_text.h"
#include "server/folder_scan.h"

namespace zorvane {
namespace {

// Suffix of the reordering copy; ReadConverterInput also uses it to spot a copy left behind.
constexpr std::string_view kReorderTail = ".cuitmp1";

// Command files are only written at hand-over, so a name given to an earlier command of this same
// conversion must count as taken along with any existing file.
bool Taken(const ConvertedFile& converted, const std::string& path) {
  return platform::FileExists(platform::PathOf(path)) ||
         std::any_of(converted.commands.begin(), converted.commands.end(),
                     [&](const ConvertedFile::Output& output) { return output.path == path; });
}

}  // namespace

// The set is keyed by subject alone: while a path is recorded as waiting, a wait for a different
// reason on the same path is not logged.
void LogWaitingOnce(Server& server, const std::string& subject, const std::string& text) {
  if (server.convertersWaiting.insert(subject).second) server.log.WriteLog(text);
}

void EndWaiting(Server& server, const std::string& subject) { server.convertersWaiting.erase(subject); }

// Every line, the last included, gets CR LF; no lines give an empty text.
std::string CrLfText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append("\r\n");
  return text;
}

// An empty merovo.ini counts as absent.
bool MerovoPresent(const Server& server) {
  return platform::FileSize(platform::PathOf(server.InWorkingFolder("merovo.ini"))) > 0;
}

std::string ConverterInputText(std::string_view bytes) {
  // A byte-order mark before bytes that are not UTF-8 would pass them on as they are.
  return platform::ValidUtf8(DecodeNativeText(bytes, DetectNativeEncoding(bytes)));
}

bool BuyerLinesFirst(const std::string& text, std::vector<std::string>& lines) {
  return MoveBuyerLinesFirst(text, lines);
}

// A ".cuitmp1" file whose base file is gone is not treated as a leftover and is read as an input
// of its own.
bool ReadConverterInput(Server& server, const std::string& path, std::vector<std::string>& lines,
                        InputReordering reorder) {
  // A reordering copy left by a server killed before its rename: the input itself is
  // still there and is converted on its own. A format that never reorders makes none.
  if (reorder != nullptr && path.ends_with(kReorderTail) &&
      platform::FileExists(platform::PathOf(path.substr(0, path.size() - kReorderTail.size())))) {
    platform::ForceDelete(platform::PathOf(path));
    server.log.WriteLog("Copia " + path + " ramasa de la o conversie intrerupta a fost stearsa");
    return false;
  }
  std::string bytes;
  if (!platform::ReadWholeFile(platform::PathOf(path), bytes)) {
    server.log.WriteLog("Fisierul " + path + " nu poate fi citit, se reia la urmatoarea scanare");
    return false;
  }
  // Detected on the raw bytes and kept, so that a rewrite uses the input's own encoding.
  const NativeEncoding encoding = DetectNativeEncoding(bytes);
  const std::string text = ConverterInputText(bytes);
  lines = SplitNativeLines(text);
  // Without a reordering, or when it changes nothing, the file is left untouched.
  if (reorder == nullptr || !reorder(text, lines)) return true;
  const std::string copy = path + std::string(kReorderTail);
  // The copy is renamed over the input in one step, so the input is never half-written; if either
  // step fails the copy is removed and the conversion still goes on with the reordered lines in
  // memory.
  if (!platform::WriteWholeFile(platform::PathOf(copy), EncodeNativeText(CrLfText(lines), encoding)) ||
      !platform::RenameReplacing(platform::PathOf(copy), platform::PathOf(path))) {
    platform::ForceDelete(platform::PathOf(copy));
    server.log.WriteLog("Fisierul " + path +
                        " nu poate fi rescris cu datele clientului la inceput; se converteste asa");
  }
  return true;
}

// Clearing the wait lets a later wait for this path be logged again.
bool NativeOutputFree(Server& server, const std::string& path, const std::string& output) {
  if (!platform::FileExists(platform::PathOf(output))) {
    EndWaiting(server, path);
    return true;
  }
  LogWaitingOnce(
      server, path,
      "Fisierul " + path + " asteapta: bonul anterior cu acelasi nume, " + output + ", nu a fost inca tiparit");
  return false;
}

bool PrepareConversion(Server& server, const std::string& path, std::vector<std::string>& lines,
                       InputReordering reorder) {
  if (server.settings.SERVERDIR.empty()) {
    LogWaitingOnce(server, path, "Fisierul " + path + " asteapta: SERVERDIR nu este setat, bonul nu are unde merge");
    return false;
  }
  if (!platform::IsDirectory(platform::PathOf(server.settings.SERVERDIR))) {
    std::string text("Fisierul ");
    text.append(path).append(" asteapta: dosarul ").append(server.settings.SERVERDIR).append(" (SERVERDIR) nu exista");
    LogWaitingOnce(server, path, text);
    return false;
  }
  // A conversion still recorded holds this input back; FinishPendingConversion logs what it waits
  // for.
  if (!FinishPendingConversion(server)) return false;
  return ReadConverterInput(server, path, lines, reorder);
}

// The name is appended to SERVERDIR as it stands; stamp S with counter 7 gives SERVERDIR +
// "bontremol.divarode.S.7.txt" for a report.
std::string DatecsCommandFileName(const Server& server, const std::string&, const CommandFile& command,
                                  const std::string& stamp, std::int64_t counter) {
  std::string name = server.settings.SERVERDIR;
  name.append(command.kind == CommandFile::Cash ? "bontremol.divarodesume." : "bontremol.divarode.");
  return name.append(stamp).append(1, '.').append(std::to_string(counter)).append(".txt");
}

void QueueNativeFiles(Server& server, const std::string& output, const NativeConversion& conversion,
                      CommandFileName commandName, ConvertedFile& converted) {
  // The printer takes s and t with cedilla; with comma below they would be lost on the way.
  if (conversion.HasReceipt())
    converted.receipt.push_back({output, platform::CommaBelowToCedilla(CrLfText(conversion.receipt))});
  // One stamp serves all commands of the conversion; the counter advances on every draw, the
  // successful one included, so each command starts from the next number.
  const std::string stamp = platform::FormatTime(server.clock.Now(), "%yyyy%mm%dd%hh%ii%ss");
  std::int64_t counter = server.clock.MonotonicMs();
  for (const CommandFile& command : conversion.commands) {
    std::string name;
    do {
      name = commandName(server, converted.input, command, stamp, counter++);
    } while (Taken(converted, name));
    converted.commands.push_back({name, command.line + "\r\n"});
  }
}

void LogConversion(Server& server, const std::string& format, const std::string& path, const std::string& output,
                   const NativeConversion& conversion) {
  // Dropped lines are logged first, then the conversion; without a receipt there is no output name
  // to check.
  for (const std::string& dropped : conversion.dropped)
    server.log.WriteLog(format + ": " + path + " - linie ignorata (" + dropped + ")");
  if (!conversion.HasReceipt()) return server.log.WriteLog(format + ": " + path + " - convertit, fara bon");
  server.log.WriteLog(format + ": " + path + " - convertit in " + output);
  // Only the file name is matched against the SERVERFILE masks.
  if (!MatchesMaskList(platform::FileNameOf(output), server.settings.SERVERFILE)) {
    server.log.WriteLog(format + ": " + output + " nu se potriveste cu mastile SERVERFILE (" +
                        server.settings.SERVERFILE + "): nu se tipareste pana cand nu sunt schimbate");
  }
}

}  // namespace zorvane
