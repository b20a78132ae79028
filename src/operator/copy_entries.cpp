/*
 * Sets the tray's copy entry label to the prefix plus GetBonNumber's number padded to four digits,
 * so 7 gives 0007, and enables the entry only when that number is not 0.
 */
#include "operator/copy_entries.h"

#include <cstdio>

#include "device/receipt_operations.h"

namespace zorvane {

void RelabelCopyEntries(Server& server, const std::string& prefix) {
  const long long number = GetBonNumber(server);
  char digits[24];
  std::snprintf(digits, sizeof digits, "%04lld", number);
  server.tray.copyEntryLabel = prefix + digits;
  server.tray.copyEntryEnabled = number != 0;
}

}  // namespace zorvane
