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

// Written in one step under a temporary name: a reader sees the old text or the new one.
void WriteRecordText(Server& server, const std::string& path, const std::string& text) {
  if (!platform::ReplaceWholeFile(platform::PathOf(path), text)) {
    server.log.WriteLog("Jurnalul de tiparire " + path + " nu poate fi scris");
  }
}

// A native file on its way to the error or bad folder whose ERR answers are not
// written yet. Kept apart from the print record, which may still name another file's
// receipt open on the printer.
struct Rejection {
  std::string file;
  std::string kind;  // "error" or "bad"
  std::string errorText;
  std::string archivedPath;
  std::string zFolder;
};

std::string RejectionJournalPath(const Server& server) { return PrintJournalPath(server) + ".respins"; }

void WriteRejection(Server& server, const Rejection& rejection) {
  // The record is read line by line: a line end inside the text becomes a blank.
  std::string errorText = rejection.errorText;
  for (char& c : errorText)
    if (c == '\r' || c == '\n') c = ' ';
  WriteRecordText(server, RejectionJournalPath(server),
                  "file=" + rejection.file + "\r\nkind=" + rejection.kind + "\r\nerr=" + errorText +
                      "\r\narchived=" + rejection.archivedPath + "\r\nfisc=" + rejection.zFolder + "\r\n");
}

bool ReadRejection(const Server& server, Rejection& rejection) {
  std::string bytes;
  if (!platform::ReadWholeFile(platform::PathOf(RejectionJournalPath(server)), bytes)) return false;
  const std::vector<std::string> lines = SplitNativeLines(bytes);
  rejection.file = ValueOf(lines, "file");
  rejection.kind = ValueOf(lines, "kind");
  rejection.errorText = ValueOf(lines, "err");
  rejection.archivedPath = ValueOf(lines, "archived");
  rejection.zFolder = ValueOf(lines, "fisc");
  return !rejection.file.empty() && (rejection.kind == "error" || rejection.kind == "bad");
}

ArchivedFile MoveRejected(Server& server, const Rejection& rejection) {
  return rejection.kind == "bad" ? MoveToBad(server, rejection.file) : MoveToError(server, rejection.file);
}

// Whether a name in the done folder is the archive of the record's file, taken there
// with the receipt number given. A printed file is named
// "[<stamp>]<name>[<stamp>][done][<number>].txt", a recovered one
// "[<stamp>]<stem>[<number>]<extension>" (its input name without an archive stamp).
bool IsArchiveOf(const std::string& entry, const PrintRecord& record, const std::string& number) {
  std::string name = platform::FileNameOf(record.file);
  if (!record.recovering) {
    // Appended, not added: mingw's gcc 12 warns falsely (-Wrestrict) on "x" + string + "y".
    std::string marked(1, ']');
    marked.append(name).append(1, '[');
    std::string tail("[done]");
    tail.append(number).append(".txt");
    return entry.find(marked) != std::string::npos && entry.ends_with(tail);
  }
  if (StartsWithArchiveStamp(name)) name.erase(0, 16);
  const std::size_t dot = name.rfind('.');
  const std::size_t at = dot == std::string::npos ? name.size() : dot;
  std::string expected = name.substr(0, at);
  expected.append(number).append(name.substr(at));
  return StartsWithArchiveStamp(entry) && entry.size() == 16 + expected.size() &&
         entry.compare(16, expected.size(), expected) == 0;
}

// A file moved to done whose record did not yet say so (the server died between the
// move and the record), found in the current Z period's done folder under the
// printer's current receipt number; its answers are still due.
ArchivedFile ArchivedBeforeTheRecord(Server& server, const PrintRecord& record) {
  const std::string zFolder = ZFolderName(server);
  const std::string folder = server.settings.SERVERDIR + "done" + platform::PathSeparator() + zFolder;
  std::string number(1, '[');
  number.append(ZeroPadded(GetBonNumber(server), 4)).append(1, ']');
  std::vector<platform::DirEntry> entries;
  if (!platform::ListDirectory(platform::PathOf(folder), "*", entries)) return {};
  for (const platform::DirEntry& entry : entries) {
    if (!entry.isDirectory && IsArchiveOf(entry.name, record, number))
      return {folder + platform::PathSeparator() + entry.name, zFolder};
  }
  return {};
}

// A rejected file moved before its record said so: the newest of its name in the
// current Z period's folder of its kind, "[<stamp>]<name>[<stamp>][error].txt" or
// "[<stamp>]<name>" (for bad: its input name without an archive stamp).
ArchivedFile RejectedBeforeTheRecord(Server& server, const Rejection& rejection,
                                     const std::vector<ArchivedFile>& finishedMoves) {
  std::string name = platform::FileNameOf(rejection.file);
  if (rejection.kind == "error") {
    const std::string marked = name + "[";
    for (const ArchivedFile& moved : finishedMoves) {
      const std::string movedName = platform::FileNameOf(moved.path);
      if (movedName.find(marked) != std::string::npos && movedName.ends_with("[error].txt")) return moved;
    }
  }
  if (rejection.kind == "bad" && StartsWithArchiveStamp(name)) name.erase(0, 16);
  const std::string zFolder = ZFolderName(server);
  const std::string folder = server.settings.SERVERDIR + rejection.kind + platform::PathSeparator() + zFolder;
  std::vector<platform::DirEntry> entries;
  if (!platform::ListDirectory(platform::PathOf(folder), "*", entries)) return {};
  std::string newest;
  for (const platform::DirEntry& entry : entries) {
    if (entry.isDirectory || !StartsWithArchiveStamp(entry.name)) continue;
    const std::string rest = entry.name.substr(16);
    std::string marked(name);
    marked.append(1, '[');
    const bool same =
        rejection.kind == "bad" ? rest == name : rest.starts_with(marked) && rest.ends_with("[error].txt");
    if (same && entry.name > newest) newest = entry.name;
  }
  if (newest.empty()) return {};
  return {folder + platform::PathSeparator() + newest, zFolder};
}

// A rejection a killed server left unanswered: the file is moved now if it is still
// waiting, or found where it went; then answered ERR.
void SettleRejection(Server& server, const std::vector<ArchivedFile>& finishedMoves) {
  Rejection rejection;
  if (!ReadRejection(server, rejection)) {
    platform::ForceDelete(platform::PathOf(RejectionJournalPath(server)));
    return;
  }
  ArchivedFile archived{rejection.archivedPath, rejection.zFolder};
  if (archived.path.empty()) {
    archived = platform::FileExists(platform::PathOf(rejection.file))
                   ? MoveRejected(server, rejection)
                   : RejectedBeforeTheRecord(server, rejection, finishedMoves);
  }
  server.log.WriteLog("Bon: " + rejection.file + " - " + rejection.kind + " (raspuns dupa repornire)");
  if (!archived.path.empty()) AnswerNativeFile(server, false, rejection.file, archived, rejection.errorText);
  platform::ForceDelete(platform::PathOf(RejectionJournalPath(server)));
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
  if (record.cashCommand) return ReceiptCounter(server) > record.counter;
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
                           "\r\nrecovering=" + (record.recovering ? "1" : "0") +
                           "\r\ncash=" + (record.cashCommand ? "1" : "0") + "\r\narchived=" + record.archivedPath +
                           "\r\nfisc=" + record.zFolder + "\r\n";
  WriteRecordText(server, path, text);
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
  record.cashCommand = ValueOf(lines, "cash") == "1";
  record.archivedPath = ValueOf(lines, "archived");
  record.zFolder = ValueOf(lines, "fisc");
  return true;
}

void ClearPrintRecord(const Server& server) { platform::ForceDelete(platform::PathOf(PrintJournalPath(server))); }

void NoteArchived(Server& server, const ArchivedFile& archived) {
  PrintRecord record;
  if (!ReadPrintRecord(server, record)) return;
  record.archivedPath = archived.path;
  record.zFolder = archived.zFolder;
  WritePrintRecord(server, record);
}

bool SettleClosedReceipt(Server& server, const PrintRecord& record, const std::vector<ArchivedFile>& finishedMoves) {
  ArchivedFile archived{record.archivedPath, record.zFolder};
  if (archived.path.empty()) {
    if (!ReceiptClosedSince(server, record)) return false;
    server.log.WriteLog("Bon: " + record.file +
                        " - bonul a fost deja inchis de imprimanta; fisierul nu se tipareste din nou");
    archived = ArchiveClosedReceipt(server, record, finishedMoves);
    server.log.WriteLog("Bon: " + record.file + (archived.path.empty() ? " - fisierul era deja arhivat" : " - Ok"));
  }
  if (!archived.path.empty()) {
    if (record.cashCommand) {
      WriteReceiptAnswer(server, false, record.file, archived.zFolder, ReceiptCounter(server), GetBonNumber(server),
                         "");
    } else {
      AnswerNativeFile(server, true, record.file, archived, "");
    }
  }
  ClearPrintRecord(server);
  return true;
}

ArchivedFile RejectNativeFile(Server& server, const std::string& path, const std::string& kind,
                              const std::string& errorText) {
  Rejection rejection{path, kind, errorText, "", ""};
  WriteRejection(server, rejection);
  const ArchivedFile archived = MoveRejected(server, rejection);
  rejection.archivedPath = archived.path;
  rejection.zFolder = archived.zFolder;
  WriteRejection(server, rejection);
  AnswerNativeFile(server, false, path, archived, errorText);
  platform::ForceDelete(platform::PathOf(RejectionJournalPath(server)));
  return archived;
}

void SettlePrintJournal(Server& server) {
  const std::vector<ArchivedFile> finishedMoves = FinishInterruptedMoves(server);
  SettleRejection(server, finishedMoves);
  PrintRecord record;
  if (!ReadPrintRecord(server, record)) return;
  // Nothing was closed: the file is printed again, or, while the printer holds its
  // receipt open past the payment, the record stays to say which file finishes it.
  if (!SettleClosedReceipt(server, record, finishedMoves) && ReceiptState(server) == 0) ClearPrintRecord(server);
}

}  // namespace zorvane
