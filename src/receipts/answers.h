// The answers the point-of-sale program reads back after a native file, and the
// trace file. Answers are published by a rename inside their own volume, so a reader
// polling for them sees no file, the old one or the complete new one; a reader holding
// the old one open delays the new one up to 10 s (logged). Nothing here reports failures.
#pragma once

#include <cstdint>
#include <string>

#include "receipts/archive.h"
#include "server/server.h"

namespace zorvane {

// Publishes bytes as the file answer: written whole beside it and renamed over it in one
// step. False when it could not be written or replaced (a replace is logged).
bool PublishAnswer(Server& server, const std::string& answer, const std::string& bytes);

// Renames staged over the file answer; a reader holding the old answer open delays it up
// to 10 s (logged). False when it could not be replaced (logged).
bool ReplaceAnswer(Server& server, const platform::Path& staged, const std::string& answer);

// The answer named by SERVERRASPUNS (nothing when it is empty), in ANSI:
// [check], number=NNNNN, fisc=<zFolder>, receipt=NNNNNNN, file=<archivedPath>,
// bon=OK or bon=EROARE.
void WriteNativeAnswer(Server& server, bool ok, std::int64_t number, const std::string& zFolder, std::int64_t counter,
                       const std::string& archivedPath);

// The per-receipt answer RASPUNSFOLDER\<input name without extension>.<RASPUNSFILETYPE
// extension>, in UTF-8: OK or ERR, number=, fisc=, receipt= and for ERR err=<errorText>.
// Nothing unless both settings are set; nothing when the folder is missing.
void WriteReceiptAnswer(Server& server, bool failed, const std::string& inputPath, const std::string& zFolder,
                        std::int64_t counter, std::int64_t number, const std::string& errorText);

// Both answers of a native file archived as archived: bon=OK / OK after a printed
// receipt, bon=EROARE / ERR with errorText after a rejected file; the number and
// counter are the printer's current ones.
void AnswerNativeFile(Server& server, bool ok, const std::string& inputPath, const ArchivedFile& archived,
                      const std::string& errorText);

// The answer "OK" of the automatic Z report, for the input name RASPUNSFILETYPE with
// "*" replaced by "raportfiscalz" (*.txt gives raportfiscalz.txt).
void WriteZReportAnswer(Server& server, const std::string& zFolder, std::int64_t counter, std::int64_t number);

// One line "<stamp> : <lineNo, 4 digits> : <text>" appended in ANSI to ERORIFILE,
// only when ERORIFILE is set and ERORI is 1.
void TraceLine(Server& server, int lineNo, const std::string& text);

}  // namespace zorvane
