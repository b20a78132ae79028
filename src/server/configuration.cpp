#include "server/configuration.h"

#include <cstddef>
#include <string_view>

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "server/config_keys.h"
#include "server/config_template.h"
#include "server/text.h"

namespace zorvane {

namespace {

constexpr auto npos = std::string_view::npos;

std::string Separator() { return std::string(1, platform::PathSeparator()); }

// Calls visit(key, value) for every line of an ini text. The key is the text before
// the first "=", upper-cased; the value runs to the second "=" (the rest is dropped);
// both are trimmed. A line without "=" is a key with an empty value.
template <class Visit>
void ForEachEntry(std::string_view text, Visit visit) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t equals = line.find('=');
    std::string_view value;
    if (equals != npos) {
      value = line.substr(equals + 1);
      value = value.substr(0, value.find('='));
    }
    visit(Upper(Trim(line.substr(0, equals))), Trim(value));
  }
}

bool ReadAnsiFile(const platform::Path& path, std::string& text) {
  std::string bytes;
  if (!platform::ReadWholeFile(path, bytes)) return false;
  text = platform::AnsiToUtf8(bytes);
  return true;
}

// A configured path in native separators, every doubled separator made single
// (on Windows exactly the doubled-backslash rule of text values).
std::string PathValue(std::string_view value) {
  const std::string separator = Separator();
  return ReplaceAll(platform::NativeSeparators(value), separator + separator, separator);
}

std::string WithoutTrailingSeparators(std::string text) {
  while (text.size() > 1 && text.back() == platform::PathSeparator()) text.pop_back();
  return text;
}

std::string Joined(const std::string& folder, std::string_view name) {
  if (!folder.empty() && folder.back() == platform::PathSeparator()) return folder + std::string(name);
  return folder + Separator() + std::string(name);
}

// A file in the folder's way is deleted first. Only one level is created: a missing
// parent leaves the folder missing, and the folder scan then skips the setting.
void EnsureFolder(const std::string& folder) {
  const platform::Path path = platform::PathOf(WithoutTrailingSeparators(folder));
  if (platform::IsDirectory(path)) return;
  platform::ForceDelete(path);
  platform::MakeDirectory(path);
}

void PrepareFolder(const std::string& folder, std::string_view subfolders) {
  EnsureFolder(folder);
  while (!subfolders.empty()) {
    const size_t comma = subfolders.find(',');
    EnsureFolder(SubfolderOf(folder, subfolders.substr(0, comma)));
    subfolders = comma == npos ? std::string_view() : subfolders.substr(comma + 1);
  }
}

template <class FieldType>
auto& SettingOf(const ConfigKey& key, Settings& settings) {
  return std::get<FieldType>(key.field)(settings);
}

// A path text in the working folder; an absolute one stays as it is.
std::string InFolder(const std::string& workingFolder, const std::string& name) {
  return platform::IsAbsolutePathText(name) ? name : workingFolder + name;
}

void ApplyKey(const ConfigKey& key, std::string_view value, const std::string& workingFolder, Settings& settings,
              std::vector<FolderWork>& work) {
  switch (key.kind) {
    case KeyKind::Flag:
      SettingOf<FlagField>(key, settings) = true;
      break;
    case KeyKind::Integer:
      SettingOf<IntegerField>(key, settings) = IntegerValue(value);
      break;
    case KeyKind::ComPort:
      SettingOf<IntegerField>(key, settings) = IntegerValue(ReplaceAll(Upper(value), "COM", ""));
      break;
    case KeyKind::Real:
      SettingOf<RealField>(key, settings) = RealValue(value);
      break;
    case KeyKind::Text:
      SettingOf<TextField>(key, settings) = CollapseDoubledBackslashes(value);
      break;
    case KeyKind::PathText:
      SettingOf<TextField>(key, settings) = PathValue(value);
      break;
    case KeyKind::TrimmedPath:
      SettingOf<TextField>(key, settings) = platform::NativeSeparators(value);
      break;
    case KeyKind::MaskList:
      SettingOf<TextField>(key, settings) = std::string(value);
      break;
    case KeyKind::MedLifeFile:
      SettingOf<TextField>(key, settings) = PathValue(value);
      settings.medLifeMode = true;
      break;
    case KeyKind::Folder: {
      // However many separators the value ends with, the setting ends with exactly one.
      // An empty value names the working folder itself (never the root of the drive).
      const std::string text = WithoutTrailingSeparators(PathValue(value));
      const std::string folder = text.empty() ? workingFolder : InFolder(workingFolder, Joined(text, ""));
      work.push_back({FolderWork::Prepare, folder, key.subfolders});
      SettingOf<TextField>(key, settings) = folder;
      break;
    }
    case KeyKind::BareFolder: {
      std::string folder = WithoutTrailingSeparators(PathValue(value));
      if (!folder.empty()) {
        folder = InFolder(workingFolder, folder);
        work.push_back({FolderWork::Prepare, folder, key.subfolders});
      }
      SettingOf<TextField>(key, settings) = folder;
      break;
    }
    case KeyKind::DatecsNoBackup:
      // Without a Datecs folder there is no backup of it to delete (and a backup folder
      // in the working folder belongs to nobody here).
      if (!settings.DATECS.empty())
        work.push_back({FolderWork::Remove, SubfolderOf(settings.DATECS, kArchiveFolder), {}});
      break;
    case KeyKind::NoEffect:
      break;
  }
}

// These return to their defaults on every load, so removing the line takes effect
// without a restart; every other setting keeps its value until the file names it.
void ResetPerLoadSettings(Settings& settings) {
  const Settings defaults;
  settings.SERVERFILE = defaults.SERVERFILE;
  settings.TREMOLFILE = defaults.TREMOLFILE;
  settings.DISPLAYFILE = defaults.DISPLAYFILE;
  settings.NOTEFILE = defaults.NOTEFILE;
  settings.DATECSFILE = defaults.DATECSFILE;
  settings.FISCALNETFILE = defaults.FISCALNETFILE;
  settings.VERIFICARI = defaults.VERIFICARI;
  settings.FPRWINNUSTERGE = defaults.FPRWINNUSTERGE;
}

void ReadSettingsFile(Server& server) {
  const platform::Path path = platform::PathOf(server.InWorkingFolder("Zorvane.ini"));
  WriteWhenMissingOrEmpty(path, ConfigurationTemplate());
  ResetPerLoadSettings(server.settings);
  std::string text;
  if (!ReadAnsiFile(path, text)) return;
  for (const FolderWork& work : ApplySettingsText(text, server.workingFolder, server.settings)) {
    if (work.action == FolderWork::Prepare)
      PrepareFolder(work.folder, work.subfolders);
    else
      platform::RemoveTree(platform::PathOf(work.folder));
  }
}

void ReadMapFile(const Server& server, const char* name, const std::string& fresh, std::span<std::string> map) {
  const platform::Path path = platform::PathOf(server.InWorkingFolder(name));
  WriteWhenMissingOrEmpty(path, fresh);
  std::string text;
  if (ReadAnsiFile(path, text)) ApplyMapText(text, map);
}

// Merovo's own installation holds the parents; only the "Backup" level is ours to create.
void CreateMerovoBackupFolders(const Server& server) {
  const std::vector<MerovoDayFolders> folders = MerovoFolders(server);
  if (folders.empty()) return;
  platform::MakeDirectory(platform::PathOf(Joined(folders.front().fiscalDay, "Backup")));
  platform::MakeDirectory(platform::PathOf(Joined(folders.front().shift, "Backup")));
}

}  // namespace

std::vector<FolderWork> ApplySettingsText(std::string_view text, const std::string& workingFolder, Settings& settings) {
  std::vector<FolderWork> work;
  ForEachEntry(text, [&](const std::string& name, std::string_view value) {
    if (const ConfigKey* key = FindConfigKey(name)) ApplyKey(*key, value, workingFolder, settings, work);
  });
  return work;
}

void ApplyMapText(std::string_view text, std::span<std::string> map) {
  ForEachEntry(text, [&](const std::string& key, std::string_view value) {
    if (key.size() == 1 && key[0] >= '0' && static_cast<std::size_t>(key[0] - '0') < map.size())
      map[static_cast<std::size_t>(key[0] - '0')] = Upper(value);
  });
}

void LoadConfiguration(Server& server) {
  ReadSettingsFile(server);
  ReadMapFile(server, "mapmop.ini", PayMapTemplate(), server.settings.PayMap);
  ReadMapFile(server, "maptva.ini", VatMapTemplate(), server.settings.VatMap);
  CreateMerovoBackupFolders(server);
}

std::string SubfolderOf(const std::string& folder, std::string_view name) {
  const std::string exact = Joined(folder, name);
  if (platform::IsDirectory(platform::PathOf(exact))) return exact;
  // The listing's masks match regardless of case, so the name itself finds its namesakes.
  std::vector<platform::DirEntry> entries;
  if (!platform::ListDirectory(platform::PathOf(WithoutTrailingSeparators(folder)), name, entries)) return exact;
  for (const platform::DirEntry& entry : entries)
    if (entry.isDirectory) return Joined(folder, entry.name);
  return exact;
}

std::vector<MerovoDayFolders> MerovoFolders(const Server& server) {
  std::vector<MerovoDayFolders> folders;
  if (!platform::FileExists(platform::PathOf(server.InWorkingFolder("merovo.ini")))) return folders;
  const auto levelsUp = [](const std::string& folder, int levels) {
    std::string base = Joined(folder, "");
    for (int level = 0; level < levels; ++level) base += ".." + Separator();
    return MerovoDayFolders{base + "FiscalDay", base + "Shift"};
  };
  const Settings& settings = server.settings;
  if (!settings.FPRWIN.empty()) folders.push_back(levelsUp(settings.FPRWIN, 3));
  if (!settings.DATECS.empty()) folders.push_back(levelsUp(settings.DATECS, 2));
  return folders;
}

}  // namespace zorvane
