// Raw printer commands (SendCommandDirect). Fields are separated by ";". Queries
// answer with their data and with an empty text when they fail; commands answer
// with their error code as text ("0" when done).
//
//   command                    does                                      answer
//   q                          receipt state                             <open: 0 none, 1 fiscal, 2
//   non-fiscal>;<receipt counter>;<receipt number>;<last Z> 30;0                       amount due on the open fiscal
//   receipt     at least 10 characters, "0" padded: "0000012.50" 0<op>;<pass>;0;0;<n>       open a fiscal receipt code
//   .<op>;<pass>               open a non-fiscal receipt                 code
//   /                          close the non-fiscal receipt              code
//   8                          pay what is left in cash, close receipt   code
//   QR;<type>;<data>           print a QR code in the open receipt       code
//   |X  |Z                     daily X / Z report                        code
//   vX  vZ                     department X / Z report                   code
//   |J1;N;<from>;<to>          print the journal documents from..to      code
//   `                          serial numbers                            <factory number>;<fiscal memory number>
//   a                          owner                                     <CUI>;<registration number>;<VAT payer 1/0>
//   NR;S;D                     fiscalisation                             <factory number>;<fiscal memory number>;<last
//   Z>;<fiscalisation date ddmmyyyy>
// Anything else fails with "unknown command".
#pragma once

#include <string>

#include "vprinter/model.h"
#include "vprinter/printer.h"

namespace vprinter {

int RunRawCommand(Printer& printer, const PrinterState& state, const std::string& command, std::string& answer);

}  // namespace vprinter
