// The commands behind the tray menu's entries, by identifier: the daily X and Z reports
// queued as command files, reports asked for by number range or date, receipt copies,
// cash in and out, closing a paid receipt and the journal export program. Each runs to
// its end inside one pass of the operator loop; device failures are shown by the
// device operations themselves.
#pragma once

#include <cstdint>

#include "server/server.h"

namespace zorvane {

// Runs the command of identifier id; an identifier without a command does nothing.
// The Log and Exit entries are the loop's own (operator_loop.h).
void RunMenuCommand(Server& server, int id);

// The number the daily report in progress will bear (the four digits of ZFolderName);
// 0 on a printer that is not fiscalised.
std::int64_t OpenReportNumber(Server& server);

}  // namespace zorvane
