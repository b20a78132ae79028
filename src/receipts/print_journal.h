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
// only the counter).
bool ReceiptClosedSince(Server& server, const PrintRecord& record);
// Written in one step: a server killed meanwhile leaves the old record or the new one.
void WritePrintRecord(Server& server, const PrintRecord& record);
bool ReadPrintRecord(const Server& server, PrintRecord& record);
void ClearPrintRecord(const Server& server);

// A recorded receipt that the printer has closed since (or whose file is archived
// already) is settled: its file archived as done and answered (no answers for a
// recovered one), the record removed. False, and nothing done, when it is not closed.
bool SettleClosedReceipt(Server& server, const PrintRecord& record, const std::vector<ArchivedFile>& finishedMoves);

// At start: finishes interrupted archive moves, then settles a noted receipt: closed
// on the printer since → archived as done (answers as after a printed receipt, none
// for a recovered one); otherwise the file is left to be printed or recovered, and the
// record stays while the printer holds the receipt open past its payment.
void SettlePrintJournal(Server& server);

}  // namespace zorvane
