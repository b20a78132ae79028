// The Tavro point-of-sale program keeps its days in an SQLite database: at each
// daily Z report the server closes the open day there, so that the program's day
// totals follow the printer's.
#pragma once

#include <string>

#include "server/server.h"

namespace zorvane {

// Stores the day's receipt total and the time on the last "eod" row, opens the next
// day's row and writes "lastz" beside the database (seconds since 1970 in local time
// and the new day's id, one per line). A relative path is taken from the working
// folder. Database errors are not reported: the day then stays open and "lastz" is
// left as it was.
void ClosePosDay(Server& server, const std::string& databasePath);

}  // namespace zorvane
