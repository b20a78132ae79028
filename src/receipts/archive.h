// Where every native, converter, display and note file ends up: the done, error and
// bad folders of SERVERDIR and the Backup folder of the other input folders, each
// with one subfolder per Z period (ZFolderName). A move waits for the file's writer
// and retries every rename 1 ms apart, so it never fails on a passing lock.
#pragma once

#include <string>
#include <vector>

#include "server/server.h"

namespace zorvane {

// Whether a file name starts with an archive stamp "[yyyymmddhhiiss]" (16 characters).
bool StartsWithArchiveStamp(const std::string& name);

// Where a moved file went. path is empty when the file vanished before it was moved.
struct ArchivedFile {
  std::string path;
  std::string zFolder;
};

// Printed native file: done\<Z>\[stamp]<name>[first stamp][done][NNNN].txt, NNNN the
// printer's current receipt number. An earlier archive stamp and receipt number in the
// name are dropped first, so a file put back from an archive does not pile them up.
ArchivedFile MoveToDone(Server& server, const std::string& path);
// Rejected native file: error\<Z>\[stamp]<name>[first stamp][error].txt.
ArchivedFile MoveToError(Server& server, const std::string& path);
// File that failed the check: bad\<Z>\[stamp]<name>, nothing else added.
ArchivedFile MoveToBad(Server& server, const std::string& path);
// File of a receipt finished after a restart: done\<Z>\[stamp]<name> with [NNNN]
// before the extension.
ArchivedFile MoveRecoveredToDone(Server& server, const std::string& path);

// Moves that a killed server left half done (the file still carries the move marker,
// in SERVERDIR or in the current period's done or error folder) are finished.
// Returns where those files went.
std::vector<ArchivedFile> FinishInterruptedMoves(Server& server);

// Converter, display and note files: copied to
// <inputFolder>Backup\<Z>\<name><yyyymmddhhiiss>-<4 random digits>.txt (an existing
// backup folder of another case is used as it is), then the original is deleted.
// inputFolder ends with the separator. 0 when archived, 1 when the copy or the delete
// failed (the original is then kept, and no copy).
int ArchiveCopy(Server& server, const std::string& path, const std::string& inputFolder);
// The two halves of ArchiveCopy, for a caller that notes the name before the copy: the
// free name it would copy to (its folders made), and the copy to that name (an earlier
// copy of the same file there is overwritten) with the original deleted; 0 or 1 as above.
std::string ArchiveCopyTarget(Server& server, const std::string& path, const std::string& inputFolder);
int CopyIntoArchive(const std::string& path, const std::string& target);

// base + four digits (0000 to 9999) + tail that no file takes, the digits drawn at random
// and counted on from there while the name is taken; empty when all 10 000 are taken.
std::string FreeNumberedName(const std::string& base, const std::string& tail);

}  // namespace zorvane
