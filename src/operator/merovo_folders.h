// The end-of-day folders of the Merovo point-of-sale program: a text file dropped in
// FiscalDay asks for the daily Z report, one in Shift for the operator Z report.
#pragma once

#include <string>

#include "server/server.h"

namespace zorvane {

// How long a file in an end-of-day folder may stay locked before it is left for a later
// pass: ample for a writer that holds it briefly, short enough that the loop goes on.
inline constexpr int kMerovoMoveBoundMs = 10000;
// A file whose move failed is tried again once it changes, or after this long.
inline constexpr int kMerovoRetryMs = 5 * 60 * 1000;

// Only when "merovo.ini" exists in the working folder: every "*.txt" of each FiscalDay
// and Shift folder is moved into its "Backup" subfolder with a time-stamp prefix, and
// its report is run. A file that cannot be moved is logged once and left alone until it
// changes or kMerovoRetryMs have passed.
void MerovoDayEndFolders(Server& server);

}  // namespace zorvane
