// The FiscalNet folder (FISCALNET, stored without its trailing separator; masks
// FISCALNETFILE): point-of-sale programs written for the FiscalNet driver drop one
// record file per receipt there, records split at "^". Each becomes a native receipt
// file "[FiscalNet][<stamp>]<name><4 digits>.txt" in SERVERDIR (and separate command
// files for cash in and out and the X and Z reports), is answered at once with
// "BONOK=1" and the printer's receipt number in the file named by FISCALNETRASPUNS, and
// is archived into FISCALNET's Backup. "NRBON.TXT" belongs to the point-of-sale program.
#pragma once

#include <string>
#include <vector>

#include "converters/native_conversion.h"
#include "server/server.h"

namespace zorvane {

// Converts the records of one file. Texts are UTF-8. Amounts are hundredths and
// quantities thousandths; a discount or markup record adjusts the sale or subtotal line
// of the record right before it.
NativeConversion ConvertFiscalNetLines(const std::vector<std::string>& lines);

// Converts the file at path completely, or leaves it for a later pass (logged once).
void ConvertFiscalNetFile(Server& server, const std::string& path);

}  // namespace zorvane
