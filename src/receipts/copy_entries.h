// The receipt-copy entries of the tray menu: entry 101 names the printer's current
// receipt number; both entries are enabled once there is a receipt to copy.
#pragma once

#include <string>

#include "server/server.h"

namespace zorvane {

// The prefix at start-up and after a Z report.
inline constexpr const char* kCopyEntryAtStart = "Copie Bon nr: ";

// Entry 101 becomes prefix + the current receipt number in four digits ("Co&pie Bon nr: "
// after a receipt, "Copie Bon nr: " at start-up and after a Z report); both entries are
// enabled unless that number is 0.
void RelabelCopyEntries(Server& server, const std::string& prefix);

}  // namespace zorvane
