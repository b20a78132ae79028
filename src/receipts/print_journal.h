// The print journal: which native file is on the printer right now. A receipt closed
// on the printer whose file was not yet archived when the server died must not be
// printed a second time. Before a receipt is opened the server notes the file and the
// printer's counters; at the next start a noted receipt that the printer has closed
// since is archived as done (with its answers) instead of printed again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "receipts/archive.h"
#include "server/server.h"

namespace zorvane {

struct PrintRecord {
  std::string file;            // the input file being printed
  std::int64_t bonNumber = 0;  // GetBonNumber before the receipt was opened
  std::int64_t counter = 0;    // ReceiptCounter before the receipt was opened
  bool recovering = false;     // a receipt finished from its file after a restart
  bool cashCommand = false;    // a cash in or out command file, not a receipt
  std::string archivedPath;    // set once the file is archived, answers still due
  std::string zFolder;
};

// "<SERVERDIR without its separator>.tiparire", beside the input folder (in its done
// folder when the input folder is a drive's root).
std::string PrintJournalPath(const Server& server);

// The record for a receipt about to be opened (or finished) from file.
PrintRecord NewPrintRecord(Server& server, const std::string& file, bool recovering);
// True when the printer has closed a fiscal receipt since the record was made: its
// journal counter moved on and so did its receipt number (an annulled receipt moves
// only the counter). For a cash command: the printer made a document since.
bool ReceiptClosedSince(Server& server, const PrintRecord& record);
// Written in one step: a server killed meanwhile leaves the old record or the new one.
void WritePrintRecord(Server& server, const PrintRecord& record);
bool ReadPrintRecord(const Server& server, PrintRecord& record);
void ClearPrintRecord(const Server& server);

// Notes in the record where the file of its receipt went: a server killed before the
// answers are written finds them still due at the next start.
void NoteArchived(Server& server, const ArchivedFile& archived);

// A recorded receipt that the printer has closed since (or whose file is archived
// already) is settled: its file archived as done and answered as after a printed
// receipt (a recovered one too), the record removed. A cash command whose document
// the printer made is archived and answered as after the command. False, and nothing
// done, when it is not closed.
bool SettleClosedReceipt(Server& server, const PrintRecord& record, const std::vector<ArchivedFile>& finishedMoves);

// A native file rejected by its check or by the printer (its receipt, if one was
// opened, annulled already): moved to the "error" or "bad" folder (kind) and answered
// ERR with errorText. A record beside the print record keeps the rejection until the
// answers are written, so a server killed meanwhile finishes it at the next start.
ArchivedFile RejectNativeFile(Server& server, const std::string& path, const std::string& kind,
                              const std::string& errorText);

// At start: finishes interrupted archive moves and an unanswered rejection, then
// settles a noted receipt: closed on the printer since → archived as done and answered
// as after a printed receipt; otherwise the file is left to be printed or recovered,
// and the record stays while the printer holds the receipt open past its payment.
void SettlePrintJournal(Server& server);

}  // namespace zorvane
