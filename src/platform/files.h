// Files and folders the way the server uses them: Windows wildcard listing,
// the "released by its writer" test, forced delete, shared opens.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/paths.h"

namespace platform {

struct DirEntry {
  std::string name;  // UTF-8, without folder
  bool isDirectory = false;
};

// Windows wildcard match of one name against one mask, case-insensitive:
// "*" any run, "?" any one character, "*.*" and "" match everything, a mask
// ending in "." matches names without extension.
bool WildcardMatch(std::string_view name, std::string_view mask);

// Entries of folder matching mask (rules of WildcardMatch), in the order the file
// system returns them, without "." and "..". False when the listing cannot be opened.
bool ListDirectory(const Path& folder, std::string_view mask, std::vector<DirEntry>& entries);
// The entry of folder called name as a listing gives it (on Windows its long name, when
// name is a short 8.3 one); false when there is none.
bool FindEntry(const Path& folder, const std::string& name, DirEntry& entry);
// True for a folder on a network share (which may not tell of every change made to it
// from elsewhere); false for a local one or when it cannot be told.
bool IsOnNetworkShare(const Path& folder);

bool FileExists(const Path& path);  // a file or a folder
bool IsDirectory(const Path& path);
std::int64_t FileSize(const Path& path);  // -1 when missing or a folder
// The time of the file's last write, in the file system's own ticks (which may count
// from an epoch after 1970, so times can be negative); -1 when missing.
// Rewritten with the same bytes, a file gets a new one.
std::int64_t LastWriteTicks(const Path& path);
// The last write of a file or folder in nanoseconds since 1970 (UTC), as fine as the
// file system keeps it; -1 when it cannot be read. A folder's moves when an entry in
// it is added, removed or renamed.
std::int64_t WriteTimeNs(const Path& path);
bool SetWriteTimeNs(const Path& path, std::int64_t nanoseconds);

// What tells one version of a file from another without reading it: the device, the
// file's number on it, its size and its last write (nanoseconds on Linux, 100 ns
// ticks on Windows). A file replaced by a rename is another file with another number.
struct FileVersion {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  std::int64_t size = -1;
  std::int64_t lastWrite = 0;
  bool operator==(const FileVersion&) const = default;
};
// False when the file is missing or cannot be inspected.
bool GetFileVersion(const Path& path, FileVersion& version);

// True when no other program still holds the file open for writing (and it exists).
// Windows: the file can be renamed onto its own name. Linux: see files.cpp.
bool IsReleasedByWriter(const Path& path);

bool RenameFile(const Path& from, const Path& to);  // fails when "to" exists (unless same file)
// Renames over an existing "to" in one step: a reader sees the old file or the new one.
// A read-only "to" is replaced too. On Windows it fails while another program holds
// "to" open without delete sharing.
bool RenameReplacing(const Path& from, const Path& to);
bool CopyFileTo(const Path& from, const Path& to, bool overwrite);
bool ForceDelete(const Path& path);    // a file, also when read-only
bool MakeDirectory(const Path& path);  // one level; false when the parent is missing
bool RemoveTree(const Path& path);     // a folder with everything in it, read-only files too

enum FileAttribute : unsigned {
  AttrReadOnly = 0x01,
  AttrHidden = 0x02,
  AttrArchive = 0x20,
};
// Sets exactly the given attributes. On Linux only read-only maps to the mode bits;
// hidden and archive are accepted and remembered nowhere.
bool SetFileAttributes(const Path& path, unsigned attributes);
unsigned GetFileAttributes(const Path& path);  // 0 when missing

Path TempFolder();

// One operation per open, with shared read and write (and delete on Windows).
bool ReadWholeFile(const Path& path, std::string& bytes);
bool WriteWholeFile(const Path& path, std::string_view bytes);  // create or truncate
// Written beside the file ("<name>.tmp") and renamed over it: a process killed
// meanwhile leaves the old content or the new one, never a part.
bool ReplaceWholeFile(const Path& path, std::string_view bytes);
bool AppendToFile(const Path& path, std::string_view bytes);  // create when missing

}  // namespace platform
