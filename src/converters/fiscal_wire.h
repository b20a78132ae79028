// The FiscalWire folder (FISCALWIRE, masks FISCALWIREFILE): a dialect of the Datecs
// command files. Each file becomes a native receipt file "[FISCALWIRE]<name>" in
// SERVERDIR (plus separate command files), is answered at once in the answer file
// named by FISCALWIRERASPUNS and a one-line status file beside it ending in ".nrb",
// and is archived into FISCALWIRE's Backup.
#pragma once

#include <string>

#include "converters/datecs_family.h"
#include "server/server.h"

namespace zorvane {

// The rules where FiscalWire differs from Datecs: the VAT group looked up by its percent
// among the printer's rates, the "L" subtotal line, its payment table, the "X" line.
extern const DatecsDialect kFiscalWireDialect;

// Converts the file at path completely, or leaves it for a later pass (logged once)
// while its native file of the same name still waits to be printed.
void ConvertFiscalWireFile(Server& server, const std::string& path);

}  // namespace zorvane
