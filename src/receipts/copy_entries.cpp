/*
 * Relabels the tray's copy entry with the printer's current receipt number, enabling copies only
 * when that number is nonzero.
 */
#include "receipts/copy_entries.h"

#include <cstdint>

#include "device/receipt_operations.h"
#include "server/text.h"

namespace zorvane {

void RelabelCopyEntries(Server& server, const std::string& prefix) {
  const std::int64_t number = GetBonNumber(server);
  // Receipt 7 with the start-up prefix gives "Copie Bon nr: 0007".
  server.tray.copyEntryLabel = prefix + ZeroPadded(number, 4);
  server.tray.copyEntryEnabled = number != 0;
}

}  // namespace zorvane
