#include "platform/files.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

// <windows.h> renames these to their wide forms; ours are the platform functions.
#undef SetFileAttributes
#undef GetFileAttributes

namespace platform {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kOurAttributes = AttrReadOnly | AttrHidden | AttrArchive;

bool AttributesOf(const Path& path, WIN32_FILE_ATTRIBUTE_DATA& data) {
  return GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) != 0;
}

bool IsDotName(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > 0x10000000 ? 0x10000000 : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// Opens an existing file rather than re-creating it, so a hidden one (the update
// script) can be rewritten too; truncate empties it first.
bool WriteOpened(const Path& path, std::string_view bytes, DWORD access, bool truncate) {
  HANDLE file = CreateFileW(path.c_str(), access, kShareAll, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool ok = (!truncate || SetEndOfFile(file)) && WriteAll(file, bytes);
  return CloseHandle(file) && ok;
}

}  // namespace

bool ListDirectory(const Path& folder, std::string_view mask, std::vector<DirEntry>& entries) {
  entries.clear();
  // The mask is applied here rather than by the system: the system also matches the
  // short 8.3 names ("*.txt" would take "bon.txtx"), and Wine reads "*." as "*".
  const Path pattern = folder / L"*";
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    // Only an empty drive root lists nothing at all; a folder holds "." and "..".
    return GetLastError() == ERROR_FILE_NOT_FOUND && IsDirectory(folder);
  }
  do {
    if (IsDotName(found.cFileName)) continue;
    std::string name = win32::Utf8(found.cFileName);
    if (!WildcardMatch(name, mask)) continue;
    entries.push_back({std::move(name), (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return true;
}

bool FindEntry(const Path& folder, const std::string& name, DirEntry& entry) {
  // A name with a wildcard names no entry (no file name holds one).
  if (name.empty() || name.find_first_of("*?\\/") != std::string::npos) return false;
  const Path path = folder / win32::Wide(name);
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileExW(path.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  entry = {win32::Utf8(found.cFileName), (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
  return true;
}

bool IsOnNetworkShare(const Path& folder) {
  // The root of the folder's volume: a drive letter, a mounted folder or a share.
  wchar_t root[MAX_PATH + 1];
  if (!GetVolumePathNameW(folder.c_str(), root, MAX_PATH + 1)) return false;
  return GetDriveTypeW(root) == DRIVE_REMOTE;
}

bool FileExists(const Path& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsDirectory(const Path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::int64_t FileSize(const Path& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!AttributesOf(path, data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return -1;
  return (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// A writer that still has the file open without delete sharing makes this rename
// fail with a sharing violation; nothing else needs the writer's cooperation.
bool GetFileVersion(const Path& path, FileVersion& version) {
  // Attributes only, sharing everything: a writer may still rename over the file.
  HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool ok = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  if (!ok) return false;
  version.device = info.dwVolumeSerialNumber;
  version.file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  version.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
  version.lastWrite = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime);
  return true;
}

bool IsReleasedByWriter(const Path& path) {
  if (IsDirectory(path)) return false;
  return MoveFileW(path.c_str(), path.c_str()) != 0;
}

bool RenameFile(const Path& from, const Path& to) { return MoveFileW(from.c_str(), to.c_str()) != 0; }

bool RenameReplacing(const Path& from, const Path& to) {
  constexpr DWORD kFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  if (MoveFileExW(from.c_str(), to.c_str(), kFlags)) return true;
  // A read-only target refuses to be replaced, as it would refuse a delete; a target
  // held open by a reader keeps failing until the reader lets go.
  const DWORD attributes = GetFileAttributesW(to.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY) ||
      (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  SetFileAttributesW(to.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  return MoveFileExW(from.c_str(), to.c_str(), kFlags) != 0;
}

bool CopyFileTo(const Path& from, const Path& to, bool overwrite) {
  // A read-only target would refuse to be replaced.
  if (overwrite && FileExists(to)) SetFileAttributesW(to.c_str(), FILE_ATTRIBUTE_NORMAL);
  return CopyFileW(from.c_str(), to.c_str(), overwrite ? FALSE : TRUE) != 0;
}

bool ForceDelete(const Path& path) {
  if (IsDirectory(path)) return false;
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  return DeleteFileW(path.c_str()) != 0;
}

bool MakeDirectory(const Path& path) { return CreateDirectoryW(path.c_str(), nullptr) != 0; }

bool RemoveTree(const Path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return ForceDelete(path);
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  bool ok = true;
  // A linked folder is removed as a link; what it points to is not ours.
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    std::vector<DirEntry> entries;
    ListDirectory(path, "", entries);
    for (const auto& entry : entries) ok = RemoveTree(path / win32::Wide(entry.name)) && ok;
  }
  return RemoveDirectoryW(path.c_str()) != 0 && ok;
}

namespace {

// FILETIME counts 100 ns from 1601.
constexpr std::int64_t kFileTimeAt1970 = 116'444'736'000'000'000;

}  // namespace

std::int64_t WriteTimeNs(const Path& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!AttributesOf(path, data)) return -1;
  const std::int64_t ticks =
      (static_cast<std::int64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
  return (ticks - kFileTimeAt1970) * 100;
}

bool SetWriteTimeNs(const Path& path, std::int64_t nanoseconds) {
  // Folders open only with backup semantics.
  HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const std::int64_t ticks = nanoseconds / 100 + kFileTimeAt1970;
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFF);
  time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  const bool set = SetFileTime(file, nullptr, nullptr, &time) != 0;
  return CloseHandle(file) && set;
}

bool SetFileAttributes(const Path& path, unsigned attributes) {
  const DWORD wanted = attributes & kOurAttributes;
  return SetFileAttributesW(path.c_str(), wanted == 0 ? FILE_ATTRIBUTE_NORMAL : wanted) != 0;
}

unsigned GetFileAttributes(const Path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
  return attributes & kOurAttributes;
}

Path TempFolder() {
  wchar_t folder[MAX_PATH + 2];
  const DWORD length = GetTempPathW(MAX_PATH + 2, folder);
  std::wstring text(folder, length);
  if (text.size() > 3 && text.back() == L'\\') text.pop_back();  // keep "C:\" whole
  return Path(text);
}

bool ReadWholeFile(const Path& path, std::string& bytes) {
  bytes.clear();
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  char buffer[65536];
  bool ok = true;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      ok = false;
      break;
    }
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  CloseHandle(file);
  return ok;
}

bool WriteWholeFile(const Path& path, std::string_view bytes) { return WriteOpened(path, bytes, GENERIC_WRITE, true); }

bool AppendToFile(const Path& path, std::string_view bytes) {
  return WriteOpened(path, bytes, FILE_APPEND_DATA | SYNCHRONIZE, false);
}

}  // namespace platform
