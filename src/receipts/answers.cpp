#include "receipts/answers.h"

#include "device/connection.h"
#include "device/receipt_operations.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "server/text.h"

namespace zorvane {
namespace {

// A new answer is written whole under a staging name and then renamed over the old
// one in a single step, so a reader sees the old answer or the new one, never a part.
// The staging file lives in a hidden folder made inside the answer's own folder for
// the write and removed after it: a mask the point-of-sale program lists its folder
// with ("*.txt", "*.*", even "*") never reaches into a subfolder, and on the same
// volume the last step stays a rename. The temporary folder would not do: an answer
// folder on a share is another volume, where a move is a copy that a reader can catch
// half-written.
constexpr const char* kStagingFolder = ".zorvane";

// On Windows a reader that holds the old answer open without delete sharing blocks
// the rename until it lets go; elsewhere nothing does, and a failure is lasting.
constexpr int kReplaceRetryMs = 25;
constexpr int kReplaceBoundMs = 10000;

std::string ReceiptAnswerName(const Server& server, const std::string& inputPath) {
  const std::string type = Trim(server.settings.RASPUNSFILETYPE);
  const std::size_t typeDot = type.rfind('.');
  const std::string extension = typeDot == std::string::npos ? type : type.substr(typeDot + 1);
  const std::string name = platform::FileNameOf(inputPath);
  const std::size_t dot = name.rfind('.');
  const std::string folder = server.InWorkingFolder(Trim(server.settings.RASPUNSFOLDER));
  return folder + platform::PathSeparator() + name.substr(0, dot) + "." + extension;
}

}  // namespace

bool ReplaceAnswer(Server& server, const platform::Path& staged, const std::string& answer) {
  const std::int64_t start = server.clock.MonotonicMs();
  bool waited = false;
  while (!platform::RenameReplacing(staged, platform::PathOf(answer))) {
    if (server.clock.MonotonicMs() - start >= kReplaceBoundMs) {
      server.log.WriteLog("Raspunsul " + answer + " nu a putut fi inlocuit in " +
                          std::to_string(kReplaceBoundMs / 1000) + " s; ramane cel vechi");
      return false;
    }
    if (!waited) server.log.WriteLog("Astept sa pot inlocui raspunsul " + answer);
    waited = true;
    server.clock.SleepMs(kReplaceRetryMs);
  }
  return true;
}

bool PublishAnswer(Server& server, const std::string& answer, const std::string& bytes) {
  const platform::Path target = platform::PathOf(answer);
  const platform::Path folder = target.parent_path() / platform::PathOf(kStagingFolder);
  if (!platform::IsDirectory(folder) && platform::MakeDirectory(folder))
    platform::SetFileAttributes(folder, platform::AttrHidden);
  const platform::Path staged = folder / target.filename();
  const bool published = platform::WriteWholeFile(staged, bytes) && ReplaceAnswer(server, staged, answer);
  platform::RemoveTree(folder);  // also what a killed run left behind
  return published;
}

void WriteNativeAnswer(Server& server, bool ok, std::int64_t number, const std::string& zFolder, std::int64_t counter,
                       const std::string& archivedPath) {
  if (server.settings.SERVERRASPUNS.empty()) return;
  const std::string text = "number=" + ZeroPadded(number, 5) + "\r\nfisc=" + zFolder +
                           "\r\nreceipt=" + ZeroPadded(counter, 7) + "\r\nfile=" + archivedPath +
                           "\r\nbon=" + (ok ? "OK" : "EROARE") + "\r\n";
  PublishAnswer(server, server.InWorkingFolder(server.settings.SERVERRASPUNS),
                "[check]\r\n" + platform::Utf8ToAnsi(text));
}

void WriteReceiptAnswer(Server& server, bool failed, const std::string& inputPath, const std::string& zFolder,
                        std::int64_t counter, std::int64_t number, const std::string& errorText) {
  // The total belongs to this answer only; the next file starts without one.
  const long long totalCents = failed ? -1 : server.device.receiptTotalCents;
  server.device.receiptTotalCents = -1;
  if (server.nativeOutcome) server.nativeOutcome({inputPath, failed, errorText, zFolder, counter, number, totalCents});
  if (Trim(server.settings.RASPUNSFILETYPE).empty() || Trim(server.settings.RASPUNSFOLDER).empty()) return;
  std::string text = std::string(failed ? "ERR" : "OK") + "\r\nnumber=" + ZeroPadded(number, 5) +
                     "\r\nfisc=" + zFolder + "\r\nreceipt=" + ZeroPadded(counter, 7) + "\r\n";
  if (failed) text += "err=" + errorText + "\r\n";
  PublishAnswer(server, ReceiptAnswerName(server, inputPath), text);
}

void AnswerNativeFile(Server& server, bool ok, const std::string& inputPath, const ArchivedFile& archived,
                      const std::string& errorText) {
  const std::int64_t number = GetBonNumber(server);
  const std::int64_t counter = ReceiptCounter(server);
  WriteNativeAnswer(server, ok, number, archived.zFolder, counter, archived.path);
  WriteReceiptAnswer(server, !ok, inputPath, archived.zFolder, counter, number, errorText);
}

void WriteZReportAnswer(Server& server, const std::string& zFolder, std::int64_t counter, std::int64_t number) {
  std::string input = Trim(server.settings.RASPUNSFILETYPE);
  for (std::size_t star = input.find('*'); star != std::string::npos; star = input.find('*', star + 13))
    input.replace(star, 1, "raportfiscalz");
  WriteReceiptAnswer(server, false, input, zFolder, counter, number, "");
}

void TraceLine(Server& server, int lineNo, const std::string& text) {
  if (server.settings.ERORIFILE.empty() || server.settings.ERORI != 1) return;
  const std::string line = platform::FormatTime(server.clock.Now(), "%yyyy%mm%dd%hh%ii%ss") + " : " +
                           ZeroPadded(lineNo, 4) + " : " + text + "\r\n";
  platform::AppendToFile(platform::PathOf(server.InWorkingFolder(server.settings.ERORIFILE)),
                         platform::Utf8ToAnsi(line));
}

}  // namespace zorvane
