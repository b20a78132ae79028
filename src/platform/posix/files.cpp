/*
 * Implements the file helpers on Linux with plain system calls: stat for existence, type, size and
 * times, readdir for listings, open and write loops for whole-file I/O, rename and unlink for
 * moves and deletes. Read-only maps to the write bits of the mode. The writer test takes a read
 * lease and falls back to scanning /proc.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

namespace {

bool StatOf(const Path& path, struct stat& info) { return ::stat(path.c_str(), &info) == 0; }

// write may store fewer bytes than asked or be interrupted; the loop drops what was written and
// retries on EINTR, so true means every byte was written.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// flags adds O_TRUNC or O_APPEND; a close error also counts as failure, since a write error may
// first be reported there.
bool WriteWithFlags(const Path& path, std::string_view bytes, int flags) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0666);
  if (fd < 0) return false;
  const bool ok = WriteAll(fd, bytes);
  return ::close(fd) == 0 && ok;
}

// Fallback of the ready test where a lease cannot be taken (a file we do not own,
// leases switched off): look through /proc for another open descriptor of the same
// file whose access mode allows writing. Sees only processes we may inspect.
bool OtherWriterInProc(const struct stat& target) {
  DIR* proc = ::opendir("/proc");
  if (!proc) return false;
  const std::string self = std::to_string(::getpid());
  bool found = false;
  while (!found) {
    const dirent* process = ::readdir(proc);
    if (!process) break;
    const std::string pid = process->d_name;
    // Only numeric entries are processes; our own is skipped because it holds the descriptor
    // IsReleasedByWriter opened.
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || pid == self) continue;
    const std::string fdFolder = "/proc/" + pid + "/fd";
    DIR* fds = ::opendir(fdFolder.c_str());
    if (!fds) continue;
    while (const dirent* fdEntry = ::readdir(fds)) {
      if (fdEntry->d_name[0] == '.') continue;
      struct stat info;
      // stat follows the fd link to the open file, so device and inode match it whatever path it
      // was opened by.
      if (::stat((fdFolder + "/" + fdEntry->d_name).c_str(), &info) != 0) continue;
      if (info.st_dev != target.st_dev || info.st_ino != target.st_ino) continue;
      FILE* fdinfo = std::fopen(("/proc/" + pid + "/fdinfo/" + fdEntry->d_name).c_str(), "r");
      if (!fdinfo) continue;
      char line[128];
      while (std::fgets(line, sizeof line, fdinfo)) {
        if (std::strncmp(line, "flags:", 6) == 0) {
          // The value is octal: "flags: 0100001" has access mode O_WRONLY, a writer just like
          // O_RDWR.
          const long flags = std::strtol(line + 6, nullptr, 8);
          if ((flags & O_ACCMODE) != O_RDONLY) found = true;
          break;
        }
      }
      std::fclose(fdinfo);
      if (found) break;
    }
    ::closedir(fds);
  }
  ::closedir(proc);
  return found;
}

}  // namespace

bool ListDirectory(const Path& folder, std::string_view mask, std::vector<DirEntry>& entries) {
  entries.clear();
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return false;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || !WildcardMatch(name, mask)) continue;
    // d_type can be unknown, and for a symlink it names the link, so such entries are stat'ed,
    // which follows a link to a folder.
    bool isDirectory = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) isDirectory = IsDirectory(folder / name);
    entries.push_back({name, isDirectory});
  }
  ::closedir(dir);
  return true;
}

bool FindEntry(const Path& folder, const std::string& name, DirEntry& entry) {
  // Names have no short forms here, so an existing name is returned as given; a separator or a dot
  // entry is refused so the lookup stays inside folder.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return false;
  struct stat info;
  if (!StatOf(folder / name, info)) return false;
  entry = {name, S_ISDIR(info.st_mode)};
  return true;
}

bool IsOnNetworkShare(const Path& folder) {
  struct statfs info;
  if (::statfs(folder.c_str(), &info) != 0) return false;
  // NFS, SMB, CIFS, SMB2, FUSE (sshfs and the like), 9P, Ceph, AFS, Coda, NCP.
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969UL:
    case 0x517BUL:
    case 0xFF534D42UL:
    case 0xFE534D42UL:
    case 0x65735546UL:
    case 0x01021997UL:
    case 0x00C36400UL:
    case 0x5346414FUL:
    case 0x73757245UL:
    case 0x564CUL:
      return true;
    default:
      return false;
  }
}

std::int64_t WriteTimeNs(const Path& path) {
  struct stat info;
  if (!StatOf(path, info)) return -1;
  return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

bool SetWriteTimeNs(const Path& path, std::int64_t nanoseconds) {
  // UTIME_OMIT keeps the access time; 1500000000 ns becomes 1 s and 500000000 ns.
  const timespec times[2] = {{0, UTIME_OMIT},
                             {static_cast<time_t>(nanoseconds / 1'000'000'000), nanoseconds % 1'000'000'000}};
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool FileExists(const Path& path) {
  struct stat info;
  return StatOf(path, info);
}

bool IsDirectory(const Path& path) {
  struct stat info;
  return StatOf(path, info) && S_ISDIR(info.st_mode);
}

std::int64_t FileSize(const Path& path) {
  struct stat info;
  if (!StatOf(path, info) || S_ISDIR(info.st_mode)) return -1;
  return static_cast<std::int64_t>(info.st_size);
}

// A rename onto itself always succeeds on Linux, so the test asks for a read lease:
// the kernel refuses it (EAGAIN) while any other descriptor has the file open for
// writing. Leases need the file's owner or CAP_LEASE and a local file system; where
// one cannot be taken the test looks through /proc for a writer instead. Neither sees
// a writer that opens, writes and closes the file in separate steps between passes.
bool GetFileVersion(const Path& path, FileVersion& version) {
  struct stat info;
  if (!StatOf(path, info)) return false;
  version.device = static_cast<std::uint64_t>(info.st_dev);
  version.file = static_cast<std::uint64_t>(info.st_ino);
  version.size = static_cast<std::int64_t>(info.st_size);
  // The same nanosecond scale as WriteTimeNs, so a rewrite within one second still changes
  // lastWrite where the file system keeps fine times.
  version.lastWrite = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return true;
}

// Opened read-only because a read lease can only be set on such a descriptor; O_NONBLOCK keeps the
// open from waiting on another process's lease.
bool IsReleasedByWriter(const Path& path) {
  struct stat info;
  if (!StatOf(path, info) || !S_ISREG(info.st_mode)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  bool released;
  // A granted lease is dropped at once: it only proves no writer was open at this moment.
  if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
    ::fcntl(fd, F_SETLEASE, F_UNLCK);
    released = true;
  } else if (errno == EAGAIN || errno == EBUSY) {
    released = false;
  } else {
    // Other errors, such as EACCES for a file owned by someone else, leave the answer to the /proc
    // scan.
    released = !OtherWriterInProc(info);
  }
  ::close(fd);
  return released;
}

bool RenameFile(const Path& from, const Path& to) {
  struct stat source, target;
  if (!StatOf(from, source)) return false;
  // An existing target is accepted only when it is the same device and inode as the source;
  // otherwise rename would replace it.
  if (StatOf(to, target) && (source.st_dev != target.st_dev || source.st_ino != target.st_ino)) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool RenameReplacing(const Path& from, const Path& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

bool CopyFileTo(const Path& from, const Path& to, bool overwrite) {
  std::error_code error;
  const auto options =
      overwrite ? std::filesystem::copy_options::overwrite_existing : std::filesystem::copy_options::none;
  // copy_file cannot open a read-only target, so it first gets its owner's write bit back.
  if (overwrite && FileExists(to)) SetFileAttributes(to, 0);
  return std::filesystem::copy_file(from, to, options, error) && !error;
}

bool ForceDelete(const Path& path) {
  // unlink refuses folders, so they are rejected first; a read-only file needs no change because
  // deleting depends on the folder's permissions.
  if (IsDirectory(path)) return false;
  return ::unlink(path.c_str()) == 0;
}

bool MakeDirectory(const Path& path) { return ::mkdir(path.c_str(), 0777) == 0; }

bool RemoveTree(const Path& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return false;
  // lstat does not follow links, so a symlink to a folder is unlinked itself and its target's
  // contents stay.
  if (!S_ISDIR(info.st_mode)) return ::unlink(path.c_str()) == 0;
  ::chmod(path.c_str(), (info.st_mode & 07777) | S_IRWXU);  // a read-only folder must still be emptied
  std::vector<DirEntry> entries;
  ListDirectory(path, "", entries);
  bool ok = true;
  // Every child is tried even after one fails; rmdir then fails on a folder left non-empty.
  for (const auto& entry : entries) ok = RemoveTree(path / entry.name) && ok;
  return ::rmdir(path.c_str()) == 0 && ok;
}

bool SetFileAttributes(const Path& path, unsigned attributes) {
  struct stat info;
  if (!StatOf(path, info)) return false;
  mode_t mode = info.st_mode & 07777;
  // Setting read-only clears all three write bits, clearing it adds only the owner's: 0644 becomes
  // 0444, and back 0644.
  mode = (attributes & AttrReadOnly) ? (mode & ~static_cast<mode_t>(0222)) : (mode | S_IWUSR);
  return ::chmod(path.c_str(), mode) == 0;
}

unsigned GetFileAttributes(const Path& path) {
  struct stat info;
  if (!StatOf(path, info)) return 0;
  // Only the owner's write bit is read, the one SetFileAttributes restores; hidden and archive are
  // never reported.
  return (info.st_mode & S_IWUSR) ? 0u : static_cast<unsigned>(AttrReadOnly);
}

Path TempFolder() {
  const char* folder = std::getenv("TMPDIR");
  return Path(folder && *folder ? folder : "/tmp");
}

bool ReadWholeFile(const Path& path, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[65536];
  bool ok = true;
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ok = false;
    // A read of 0 ends the file; an error also stops the loop, with what was read so far kept in
    // bytes.
    if (got <= 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return ok;
}

bool WriteWholeFile(const Path& path, std::string_view bytes) { return WriteWithFlags(path, bytes, O_TRUNC); }

bool AppendToFile(const Path& path, std::string_view bytes) { return WriteWithFlags(path, bytes, O_APPEND); }

}  // namespace platform
