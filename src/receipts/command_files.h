// The one-line files that are not receipts: special commands (reports, cash in and
// out, copies, programming) and information requests ("G|..."), handed over by the
// native processor.
#pragma once

#include <cstdint>
#include <string>

#include "server/server.h"

namespace zorvane {

// Runs the special command of line (from the file at path); the device's result code.
int RunSpecialCommand(Server& server, const std::string& path, const std::string& line);
// The printer's copy of receipt number of the current Z period, with its log line
// "Bon : Copie Z:<ZFolderName> Nr.:<number in four digits>".
void PrintReceiptCopy(Server& server, std::int64_t number);

// True for the cash in ("+") and cash out ("-") commands: one document each, which must
// never be made twice.
bool MovesCash(const std::string& line);

// Answers the information request of line (from the file at path). The caller
// deletes the file.
void AnswerInformationRequest(Server& server, const std::string& path, const std::string& line);

}  // namespace zorvane
