// Reading and changing the printer's settings: VAT rates, payment types, the
// operator's name and the clock. Without a device object nothing is sent and the
// result is 0 or an empty text. None of the setting calls reads errorCode: a
// refused change shows in the status check and in the printed VAT note.
// The clock reads and SetLocalDateTime are in device_clock.h.
#pragma once

#include <functional>
#include <string>

#include "device/device_clock.h"
#include "server/server.h"

namespace zorvane {

// Five rates for the groups A to E, 2 decimals each, joined by "|": "19.00|9.00|5.00|0.00|0.00".
std::string GetTaxPercents(Server& server);
// rates as GetTaxPercents writes them (or as a caller gives them); sent as they are.
int SetTaxPercentsEU(Server& server, const std::string& rates);
// Prints a note file and archives it into the folder's "Backup" (the note printer of
// the note folders, handed down by its caller).
using NotePrinter = std::function<void(const std::string& file, const std::string& noteFolder)>;

// Changes the rates only when they differ and group E is 0: closes an open day with
// the Z report first, then writes "tvas.txt" with the old and the new table and prints
// its copy "Note\tvas.txt" with printNote, which archives the copy into "Note\Backup".
int ProgramVatRates(Server& server, const std::string& rates, const NotePrinter& printNote);

// Ten lines "Payment<i>:<name>" + CR LF; quiet 0 also shows them to the operator.
std::string GetPayTypes(Server& server, int quiet);
// Payment type 2 is never changed; an empty name changes nothing.
int SetPayTypeEU(Server& server, int index, const std::string& name, double rate);

// Name of operator 1, keeping the password; closes the operator's report first.
int ChangeOperatorName(Server& server, const std::string& name);

// date: an automation date (days since 1899-12-30 and the fraction of the day).
int SetDateTime(Server& server, double date);

}  // namespace zorvane
