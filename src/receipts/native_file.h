// The native receipt processor: one file from SERVERDIR (or the command line) printed
// once, archived and answered; a receipt left half paid by an earlier run finished
// from its file; the automatic Z report a blocked printer demands.
#pragma once

#include <string>

#include "server/server.h"

namespace zorvane {

// Processes the file at path completely. A file that cannot be printed because no
// printer works stays where it is and is tried again on the next scan.
void ProcessNativeFile(Server& server, const std::string& path, int printType);

// Finishes the receipt the printer still holds open from an interrupted run of the
// file at path: the payments it already took are not sent again. The file is then
// archived in done ("[stamp]<name>[NNNN].txt") and answered as after a printed receipt.
void RecoverOpenReceipt(Server& server, const std::string& path, int printType);

// False, after telling the operator that the printer is not working ("Aparatul Fiscal
// nu este in modul de lucru!"), when no printer answers: the file waits for a later scan.
bool PrinterAnswers(Server& server);

// Prints the daily Z report when the printer is blocked until one is made, and
// answers "raportfiscalz".
void CheckDailyZ(Server& server);

// The prefix of the receipt-copy menu entry after a printed receipt.
inline constexpr const char* kCopyEntryAfterReceipt = "Co&pie Bon nr: ";

}  // namespace zorvane
