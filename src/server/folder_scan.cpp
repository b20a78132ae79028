#include "server/folder_scan.h"

#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/stop_request.h"
#include "server/text.h"

namespace zorvane {

namespace {

// Masks are separated by "," and kept exactly as written: a blank belongs to the
// mask. An empty list gives one empty mask, which matches every file.
std::vector<std::string> SplitMasks(std::string_view maskList) {
  std::vector<std::string> masks;
  size_t start = 0;
  for (;;) {
    const size_t comma = maskList.find(',', start);
    masks.emplace_back(maskList.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return masks;
    start = comma + 1;
  }
}

// Folder settings end with a separator (FISCALNET does not), so the join may double it.
std::string JoinFolderAndName(const std::string& folder, const std::string& name) {
  const std::string single(1, platform::PathSeparator());
  return ReplaceAll(folder + single + name, single + single, single);
}

}  // namespace

bool MatchesMaskList(const std::string& name, const std::string& maskList) {
  for (const std::string& mask : SplitMasks(maskList))
    if (platform::WildcardMatch(name, mask)) return true;
  return false;
}

void FolderScanPass(Server& server) {
  const Settings& s = server.settings;
  struct Input {
    const std::string& folder;
    const std::string& masks;
    ScanType type;
  };
  const Input inputs[] = {
      {s.TREMOL, s.TREMOLFILE, ScanTremol},
      {s.SERVERDIR, s.SERVERFILE, ScanNative},
      {s.NOTEDIR, s.NOTEFILE, ScanNote},
      {s.DISPLAY, s.DISPLAYFILE, ScanDisplay},
      {s.FPRWIN, s.FPRWINFILE, ScanFprWin},
      {s.FPRWINN[0], s.FPRWINFILE, ScanFprWin},
      {s.FPRWINN[1], s.FPRWINFILE, ScanFprWin},
      {s.FPRWINN[2], s.FPRWINFILE, ScanFprWin},
      {s.FPRWINN[3], s.FPRWINFILE, ScanFprWin},
      {s.FPRWINN[4], s.FPRWINFILE, ScanFprWin},
      {s.DATECS, s.DATECSFILE, ScanDatecs},
      {s.ROMPOS, s.ROMPOSFILE, ScanRompos},
      {s.FISCALNET, s.FISCALNETFILE, ScanFiscalNet},
      {s.FISCALWIRE, s.FISCALWIREFILE, ScanFiscalWire},
  };
  server.folderWatches.Refresh();
  for (const Input& input : inputs) {
    // Copies: a processor may reload the configuration while it works.
    if (!input.folder.empty()) ScanFolder(server, std::string(input.folder), std::string(input.masks), input.type);
  }
}

void ScanFolder(Server& server, const std::string& folder, const std::string& maskList, int scanType) {
  // A scan type whose processor is not part of this build leaves its files where they are,
  // empty ones included, so that a build that has it later still finds them.
  const auto processor = server.processors.find(scanType);
  if (processor == server.processors.end()) return;
  const FolderWatches::Take take = server.folderWatches.ToTake(folder);
  if (take.kind == FolderWatches::Take::Nothing) return;
  const platform::Path where = platform::PathOf(folder);
  std::vector<platform::DirEntry> entries;
  if (!platform::IsDirectory(where) ||
      (take.kind == FolderWatches::Take::All && !platform::ListDirectory(where, "*", entries))) {
    server.folderWatches.Missing(folder);
    return;
  }
  // Named entries are looked up one by one: a folder of many stale files is not listed
  // for each file that arrives; only those a mask takes are looked for (on Windows the
  // name told may be the short one, so the lookup goes first).
  for (const std::string& name : take.names) {
    platform::DirEntry entry;
    if (MatchesMaskList(name, maskList) || name.find('~') != std::string::npos)
      if (platform::FindEntry(where, name, entry)) entries.push_back(std::move(entry));
  }

  // One listing serves every mask; each mask takes its files in turn.
  FolderWatches::Outcome outcome;
  for (const std::string& mask : SplitMasks(maskList)) {
    for (const platform::DirEntry& entry : entries) {
      if (!platform::WildcardMatch(entry.name, mask)) continue;
      // Asked to stop: the file just processed was finished, no further one is started.
      if (platform::StopRequested()) return;
      server.clock.SleepMs(1);  // bounds the CPU time of folders full of stale files
      if (entry.isDirectory) continue;
      const std::string path = JoinFolderAndName(folder, entry.name);
      const platform::Path file = platform::PathOf(path);
      // Still held by its writer, or already gone: seen again in a later pass.
      if (!platform::IsReleasedByWriter(file)) {
        if (platform::FileExists(file)) outcome.held.push_back(entry.name);
        continue;
      }
      if (platform::FileSize(file) == 0) {
        const platform::Path removed = platform::PathOf(path + ".fisier0");
        platform::RenameFile(file, removed);
        platform::ForceDelete(removed);
        continue;
      }
      outcome.handed = true;
      processor->second(path);
      outcome.left = outcome.left || platform::FileExists(file);
    }
  }
  server.folderWatches.Taken(folder, take, outcome);
}

}  // namespace zorvane
