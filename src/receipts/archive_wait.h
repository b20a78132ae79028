// Display and note files are shown or printed first and archived afterwards. One whose
// archive copy fails (a full disk, no rights on the backup folder) must not reach the
// customer or the printer again at every pass: it is noted as used, waits for its
// archive with one log line, and later passes only try the archive copy again. The note
// is kept in "nearhivate" in the working folder too, so a server killed between the
// printing and the archive does not print the file again after its restart.
#pragma once

#include <string>

#include "server/server.h"

namespace zorvane {

// True when the file was shown or printed before and waits for its archive: the archive
// copy has been tried again, and nothing else is to be done with the file. A file of
// that name with other content is a new one (false).
bool RetryWaitingArchive(Server& server, const std::string& path, const std::string& inputFolder);

// After the file was shown or printed (used: "afisat", "tiparit"): noted, then archived
// with ArchiveCopy into inputFolder's backup folder; the note goes once it is archived.
void ArchiveUsedFile(Server& server, const std::string& path, const std::string& inputFolder, const std::string& used);

}  // namespace zorvane
