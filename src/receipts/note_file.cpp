#include "receipts/note_file.h"

#include <vector>

#include "device/receipt_operations.h"
#include "platform/files.h"
#include "receipts/archive_wait.h"
#include "receipts/native_file.h"
#include "receipts/native_line.h"
#include "receipts/native_text.h"
#include "server/text.h"

namespace zorvane {

namespace {

void PrintNoteLine(Server& server, const std::string& line) {
  const NativeLine fields = SplitNativeLine(line);
  if (Upper(Trim(fields.Text(1))) == "%B%") {
    PrintBarcode(server, fields.Text(2), fields.Integer(3), fields.Integer(4) != 0);
  } else if (line.starts_with("T|") || line.starts_with("t|")) {
    PrintText(server, line.substr(2), 0);
  } else {
    PrintText(server, line, 0);
  }
}

}  // namespace

void PrintNoteFile(Server& server, const std::string& path) { PrintNoteFile(server, path, server.settings.NOTEDIR); }

void PrintNoteFile(Server& server, const std::string& path, const std::string& noteFolder) {
  if (RetryWaitingArchive(server, path, noteFolder)) return;
  CheckDailyZ(server);
  if (!PrinterAnswers(server)) return;
  NativeText text;
  // An empty file stays where it is; one that cannot be read is seen again at a later pass.
  if (platform::FileSize(platform::PathOf(path)) <= 0 || !ReadNativeText(path, text)) return;

  // Results are not checked: a note that printed only in part is still done with.
  OpenNonFiscalDirect(server, 1);
  LineFeed(server, 1);
  for (const std::string& line : text.lines) PrintNoteLine(server, line);
  LineFeed(server, 1);
  CloseNonFiscalDirect(server);
  ArchiveUsedFile(server, path, noteFolder, "tiparit");
}

}  // namespace zorvane
