#include "receipts/display_file.h"

#include "device/receipt_operations.h"
#include "receipts/archive_wait.h"
#include "receipts/native_text.h"

namespace zorvane {

void ShowDisplayFile(Server& server, const std::string& path) {
  if (RetryWaitingArchive(server, path, server.settings.DISPLAY)) return;
  NativeText text;
  if (!ReadNativeText(path, text)) return;  // gone or locked: a later pass sees it again
  if (!text.lines.empty()) {
    // Cleared first, so a row the file leaves empty does not keep the last customer's text.
    DisplayClear(server);
    for (int row = 1; row <= 2 && row <= static_cast<int>(text.lines.size()); ++row)
      if (!text.lines[row - 1].empty()) DisplayLine(server, text.lines[row - 1], row);
  }
  ArchiveUsedFile(server, path, server.settings.DISPLAY, "afisat");
}

}  // namespace zorvane
