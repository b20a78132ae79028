#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "server/server.h"

namespace zorvane {

// Reads "Zorvane.ini" (writing the template when it is missing or empty), the two
// map files, prepares the configured folders and the Merovo folders. Never fails visibly.
void LoadConfiguration(Server& server);

// The archive subfolder of every converter, display and note input folder.
inline constexpr std::string_view kArchiveFolder = "Backup";

// The path text of folder's subfolder name (folder may end with the separator). Where
// names are case-sensitive (Linux), an existing folder whose name differs only in case
// is that subfolder, so a "backup" made by another program or an older start and
// "Backup" never become two folders; on Windows they are one folder anyway.
std::string SubfolderOf(const std::string& folder, std::string_view name);

// What a settings text asks of the disk, in the order of its lines: every folder key
// prepares its folder, a DATECSNOBACKUP line deletes the Datecs backup folder as read so far.
struct FolderWork {
  enum Action { Prepare, Remove } action = Prepare;
  std::string folder;
  std::string_view subfolders;  // Prepare: the subfolders to create under it, separated by ","
};

// The lines of a "Zorvane.ini" text applied to the settings, each key as it is read
// (the last value wins), without touching the disk: the folder work comes back instead.
std::vector<FolderWork> ApplySettingsText(std::string_view text, const std::string& workingFolder, Settings& settings);

// The lines "k = code" of a map file store the code, upper-cased, at device number k
// (k a digit below the size of the table); other lines change nothing, and entries are
// never cleared.
void ApplyMapText(std::string_view text, std::span<std::string> map);

// The end-of-day folders of the Merovo point-of-sale program, as path texts without
// a trailing separator (each has its "Backup" subfolder).
struct MerovoDayFolders {
  std::string fiscalDay;  // a file here asks for the daily Z report
  std::string shift;      // a file here asks for the operator Z report
};

// Only when "merovo.ini" exists in the working folder: the folders beside FPRWIN
// (three levels up), then those beside DATECS (two levels up), each when that key is set.
std::vector<MerovoDayFolders> MerovoFolders(const Server& server);

}  // namespace zorvane
