#include "receipts/print_journal.h"

#include <vector>

#include "device/connection.h"
#include "device/receipt_operations.h"
#include "device/reports.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "receipts/answers.h"
#include "receipts/archive.h"
#include "receipts/native_text.h"
#include "server/text.h"

namespace zorvane {
namespace {

std::string ValueOf(const std::vector<std::string>& lines, const std::string& key) {
  for (const std::string& line : lines)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return "";
}

// A file moved to done whose record did not yet say so (the server died between the
// move and the record): "[<stamp>]<name>[<stamp>][done][<receipt number>].txt" in the
// current Z period's done folder; its answers are still due.
ArchivedFile ArchivedBeforeTheRecord(Server& server, const PrintRecord& record) {
  if (record.recovering) return {};
  const std::string zFolder = ZFolderName(server);
  const std::string folder = server.settings.SERVERDIR + "done" + platform::PathSeparator() + zFolder;
  // Appended, not added: mingw's gcc 12 warns falsely (-Wrestrict) on "x" + string + "y".
  std::string name(1, ']');
  name.append(platform::FileNameOf(record.file)).append(1, '[');
  std::string tail("[done][");
  tail.append(ZeroPadded(GetBonNumber(server), 4)).append("].txt");
  std::vector<platform::DirEntry> entries;
  if (!platform::ListDirectory(platform::PathOf(folder), "*", entries)) return {};
  for (const platform::DirEntry& entry : entries) {
    if (!entry.isDirectory && entry.name.find(name) != std::string::npos && entry.name.ends_with(tail))
      return {folder + platform::PathSeparator() + entry.name, zFolder};
  }
  return {};
}

// Where the file of a closed receipt is now: still in the input folder (archived
// here), moved by FinishInterruptedMoves, or archived already.
ArchivedFile ArchiveClosedReceipt(Server& server, const PrintRecord& record,
                                  const std::vector<ArchivedFile>& finishedMoves) {
  if (platform::FileExists(platform::PathOf(record.file))) {
    return record.recovering ? MoveRecoveredToDone(server, record.file) : MoveToDone(server, record.file);
  }
  const std::string marked = platform::FileNameOf(record.file) + "[";
  for (const ArchivedFile& moved : finishedMoves)
    if (platform::FileNameOf(moved.path).find(marked) != std::string::npos) return moved;
  return ArchivedBeforeTheRecord(server, record);
}

}  // namespace

bool ReceiptClosedSince(Server& server, const PrintRecord& record) {
  return ReceiptCounter(server) > record.counter && GetBonNumber(server) != record.bonNumber;
}

std::string PrintJournalPath(const Server& server) {
  if (server.settings.SERVERDIR.empty()) return server.InWorkingFolder("tiparire");
  std::string folder = server.settings.SERVERDIR;
  const char separator = platform::PathSeparator();
  while (!folder.empty() && folder.back() == separator) folder.pop_back();
  const bool root = folder.empty() || folder.back() == ':' || folder.find(separator) == std::string::npos;
  if (root) return server.settings.SERVERDIR + "done" + separator + "tiparire";
  return folder + ".tiparire";
}

PrintRecord NewPrintRecord(Server& server, const std::string& file, bool recovering) {
  PrintRecord record;
  record.file = file;
  record.bonNumber = GetBonNumber(server);
  record.counter = ReceiptCounter(server);
  record.recovering = recovering;
  return record;
}

void WritePrintRecord(Server& server, const PrintRecord& record) {
  const std::string path = PrintJournalPath(server);
  const std::string text = "file=" + record.file + "\r\nbon=" + std::to_string(record.bonNumber) +
                           "\r\ncounter=" + std::to_string(record.counter) +
                           "\r\nrecovering=" + (record.recovering ? "1" : "0") + "\r\narchived=" + record.archivedPath +
                           "\r\nfisc=" + record.zFolder + "\r\n";
  const platform::Path temporary = platform::PathOf(path + ".tmp");
  if (!platform::WriteWholeFile(temporary, text) || !platform::RenameReplacing(temporary, platform::PathOf(path))) {
    server.log.WriteLog("Jurnalul de tiparire " + path + " nu poate fi scris");
  }
}

bool ReadPrintRecord(const Server& server, PrintRecord& record) {
  std::string bytes;
  if (!platform::ReadWholeFile(platform::PathOf(PrintJournalPath(server)), bytes)) return false;
  const std::vector<std::string> lines = SplitNativeLines(bytes);
  record.file = ValueOf(lines, "file");
  if (record.file.empty()) return false;
  record.bonNumber = IntegerValue(ValueOf(lines, "bon"));
  record.counter = IntegerValue(ValueOf(lines, "counter"));
  record.recovering = ValueOf(lines, "recovering") == "1";
  record.archivedPath = ValueOf(lines, "archived");
  record.zFolder = ValueOf(lines, "fisc");
  return true;
}

void ClearPrintRecord(const Server& server) { platform::ForceDelete(platform::PathOf(PrintJournalPath(server))); }

bool SettleClosedReceipt(Server& server, const PrintRecord& record, const std::vector<ArchivedFile>& finishedMoves) {
  ArchivedFile archived{record.archivedPath, record.zFolder};
  if (archived.path.empty()) {
    if (!ReceiptClosedSince(server, record)) return false;
    server.log.WriteLog("Bon: " + record.file +
                        " - bonul a fost deja inchis de imprimanta; fisierul nu se tipareste din nou");
    archived = ArchiveClosedReceipt(server, record, finishedMoves);
    server.log.WriteLog("Bon: " + record.file + (archived.path.empty() ? " - fisierul era deja arhivat" : " - Ok"));
  }
  if (!record.recovering && !archived.path.empty()) AnswerNativeFile(server, true, record.file, archived, "");
  ClearPrintRecord(server);
  return true;
}

void SettlePrintJournal(Server& server) {
  const std::vector<ArchivedFile> finishedMoves = FinishInterruptedMoves(server);
  PrintRecord record;
  if (!ReadPrintRecord(server, record)) return;
  // Nothing was closed: the file is printed again, or, while the printer holds its
  // receipt open past the payment, the record stays to say which file finishes it.
  if (!SettleClosedReceipt(server, record, finishedMoves) && ReceiptState(server) == 0) ClearPrintRecord(server);
}

}  // namespace zorvane
