#include "receipts/display_file.h"

#include <vector>

#include "device/receipt_operations.h"
#include "platform/files.h"
#include "receipts/archive.h"
#include "receipts/native_text.h"

namespace zorvane {

void ShowDisplayFile(Server& server, const std::string& path) {
  std::string bytes;
  platform::ReadWholeFile(platform::PathOf(path), bytes);
  const std::vector<std::string> lines = SplitNativeLines(DecodeNativeText(bytes, NativeEncoding::Ansi));
  if (!lines.empty()) {
    // Cleared first, so a row the file leaves empty does not keep the last customer's text.
    DisplayClear(server);
    for (int row = 1; row <= 2 && row <= static_cast<int>(lines.size()); ++row)
      if (!lines[row - 1].empty()) DisplayLine(server, lines[row - 1], row);
  }
  ArchiveCopy(server, path, server.settings.DISPLAY);
}

}  // namespace zorvane
