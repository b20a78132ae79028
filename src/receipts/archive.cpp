#include "receipts/archive.h"

#include <cctype>
#include <random>
#include <vector>

#include "device/receipt_operations.h"
#include "device/reports.h"
#include "platform/files.h"
#include "server/configuration.h"
#include "server/text.h"

namespace zorvane {
namespace {

// Appended to a file while it is being moved: from its "." on it is the file's
// extension, so no input mask matches it and no scan takes it. The blanks around
// FisierDeMutat are no-break spaces.
const std::string kMoveTail =
    ".\xC2\xA0"
    "FisierDeMutat\xC2\xA0";

std::string Separator() { return std::string(1, platform::PathSeparator()); }

std::string Stamp(Server& server) { return platform::FormatTime(server.clock.Now(), "%yyyy%mm%dd%hh%ii%ss"); }

// "[NNNN]": the printer's current receipt number as archive names carry it.
std::string ReceiptNumberMark(Server& server) {
  return std::string("[").append(ZeroPadded(GetBonNumber(server), 4)).append("]");
}

std::size_t NameStart(const std::string& path) {
  const std::size_t separator = path.find_last_of(Separator());
  return separator == std::string::npos ? 0 : separator + 1;
}

bool Digits(const std::string& text, std::size_t from, std::size_t count) {
  if (from + count > text.size()) return false;
  for (std::size_t i = from; i < from + count; ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

// Renames, retrying every 1 ms while the file is still there; false when it vanished.
bool RenameRetrying(Server& server, const std::string& from, const std::string& to) {
  bool logged = false;
  while (!platform::RenameFile(platform::PathOf(from), platform::PathOf(to))) {
    if (!platform::FileExists(platform::PathOf(from))) return false;
    if (!logged) server.log.WriteLog("Astept sa pot muta " + from + " in " + to);
    logged = true;
    server.clock.SleepMs(1);
  }
  return true;
}

// False when the file vanished while its writer still had it.
bool WaitForWriter(Server& server, const std::string& path) {
  bool logged = false;
  while (!platform::IsReleasedByWriter(platform::PathOf(path))) {
    if (!platform::FileExists(platform::PathOf(path))) return false;
    if (!logged) server.log.WriteLog("Astept eliberarea fisierului " + path);
    logged = true;
    server.clock.SleepMs(1);
  }
  return true;
}

// A folder that cannot be made shows up as the failing rename that follows.
void EnsureFolder(const std::string& folder, bool replaceFile) {
  const platform::Path path = platform::PathOf(folder);
  if (platform::IsDirectory(path)) return;
  if (replaceFile && platform::FileExists(path)) platform::ForceDelete(path);
  platform::MakeDirectory(path);
}

// <parent><kind>\<Z>, made on demand; a <kind> folder whose name differs only in case is used as it is.
std::string PeriodFolder(const std::string& parent, std::string_view kind, const std::string& zFolder,
                         bool replaceFiles) {
  const std::string kindFolder = SubfolderOf(parent, kind);
  EnsureFolder(kindFolder, replaceFiles);
  const std::string folder = kindFolder + Separator() + zFolder;
  EnsureFolder(folder, replaceFiles);
  return folder + Separator();
}

// A file put back from an archive starts with "[yyyymmddhhiiss]": dropped, so the
// stamps do not pile up. Empty when the file vanished.
std::string WithoutArchiveStamp(Server& server, const std::string& path) {
  const std::size_t start = NameStart(path);
  if (!StartsWithArchiveStamp(path.substr(start))) return path;
  const std::string plain = path.substr(0, start) + path.substr(start + 16);
  return RenameRetrying(server, path, plain) ? plain : "";
}

// Likewise an earlier receipt number "[NNNN]" at the end of the name's stem.
std::string WithoutReceiptNumber(Server& server, const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t stemEnd = dot == std::string::npos || dot < NameStart(path) ? path.size() : dot;
  if (stemEnd < NameStart(path) + 6 || path[stemEnd - 6] != '[' || !Digits(path, stemEnd - 5, 4) ||
      path[stemEnd - 1] != ']')
    return path;
  const std::string plain = path.substr(0, stemEnd - 6) + path.substr(stemEnd);
  return RenameRetrying(server, path, plain) ? plain : "";
}

// Moves a file carrying the move marker into SERVERDIR <kind>\<Z>\ under a new stamp
// and takes the marker off again; done files get the printer's receipt number.
ArchivedFile MoveMarkedFile(Server& server, const std::string& marked, const std::string& kind) {
  const bool withNumber = kind == "done";
  const std::string markedName = platform::FileNameOf(marked);
  const std::string head = markedName.substr(0, markedName.size() - kMoveTail.size());
  ArchivedFile result;
  bool logged = false;
  for (;;) {
    result.zFolder = ZFolderName(server);
    const std::string folder = PeriodFolder(server.settings.SERVERDIR, kind, result.zFolder, false);
    const std::string number = withNumber ? ReceiptNumberMark(server) : std::string();
    const std::string target = folder + "[" + Stamp(server) + "]" + head + number;
    if (platform::RenameFile(platform::PathOf(marked), platform::PathOf(target + kMoveTail))) {
      result.path = target + ".txt";
      if (!platform::RenameFile(platform::PathOf(target + kMoveTail), platform::PathOf(result.path)))
        result.path = target + kMoveTail;
      return result;
    }
    if (!platform::FileExists(platform::PathOf(marked))) return {};
    if (!logged) server.log.WriteLog("Astept sa pot muta " + marked + " in " + folder);
    logged = true;
    server.clock.SleepMs(1);
  }
}

ArchivedFile MoveMarked(Server& server, const std::string& path, const std::string& kind) {
  const std::string marked = path + "[" + Stamp(server) + "][" + kind + "]" + kMoveTail;
  if (!RenameRetrying(server, path, marked)) return {};
  return MoveMarkedFile(server, marked, kind);
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Moves the file under a new stamp into <parent><kind>\<Z>\ with its name made by
// nameOf, retrying every 1 ms.
template <typename NameOf>
ArchivedFile MoveStamped(Server& server, const std::string& path, const std::string& kind, bool replaceFiles,
                         NameOf nameOf) {
  const std::string name = platform::FileNameOf(path);
  ArchivedFile result;
  bool logged = false;
  for (;;) {
    result.zFolder = ZFolderName(server);
    const std::string folder = PeriodFolder(server.settings.SERVERDIR, kind, result.zFolder, replaceFiles);
    result.path = folder + "[" + Stamp(server) + "]" + nameOf(name);
    if (platform::RenameFile(platform::PathOf(path), platform::PathOf(result.path))) return result;
    if (!platform::FileExists(platform::PathOf(path))) return {};
    if (!logged) server.log.WriteLog("Astept sa pot muta " + path + " in " + folder);
    logged = true;
    server.clock.SleepMs(1);
  }
}

}  // namespace

bool StartsWithArchiveStamp(const std::string& name) {
  return name.size() >= 16 && name[0] == '[' && Digits(name, 1, 14) && name[15] == ']';
}

ArchivedFile MoveToDone(Server& server, const std::string& path) {
  if (!WaitForWriter(server, path)) return {};
  const std::string unstamped = WithoutArchiveStamp(server, path);
  const std::string plain = unstamped.empty() ? "" : WithoutReceiptNumber(server, unstamped);
  if (plain.empty()) return {};
  return MoveMarked(server, plain, "done");
}

ArchivedFile MoveToError(Server& server, const std::string& path) { return MoveMarked(server, path, "error"); }

ArchivedFile MoveToBad(Server& server, const std::string& path) {
  const std::string plain = WithoutArchiveStamp(server, path);
  if (plain.empty()) return {};
  return MoveStamped(server, plain, "bad", true, [](const std::string& name) { return name; });
}

ArchivedFile MoveRecoveredToDone(Server& server, const std::string& path) {
  if (!WaitForWriter(server, path)) return {};
  const std::string plain = WithoutArchiveStamp(server, path);
  if (plain.empty()) return {};
  return MoveStamped(server, plain, "done", false, [&server](const std::string& name) {
    const std::size_t dot = name.rfind('.');
    const std::size_t at = dot == std::string::npos ? name.size() : dot;
    return name.substr(0, at) + ReceiptNumberMark(server) + name.substr(at);
  });
}

std::vector<ArchivedFile> FinishInterruptedMoves(Server& server) {
  std::vector<ArchivedFile> finished;
  const std::string& input = server.settings.SERVERDIR;
  if (input.empty()) return finished;
  const std::string zFolder = ZFolderName(server);
  for (const std::string kind : {"done", "error"}) {
    const std::string marker = "[" + kind + "]" + kMoveTail;
    std::vector<platform::DirEntry> entries;
    // Marked but not yet moved: the move is done again from its start.
    if (platform::ListDirectory(platform::PathOf(input), "*", entries)) {
      for (const platform::DirEntry& entry : entries) {
        if (entry.isDirectory || !EndsWith(entry.name, marker)) continue;
        server.log.WriteLog("Mutarea intrerupta a fisierului " + input + entry.name + " este reluata");
        ArchivedFile moved = MoveMarkedFile(server, input + entry.name, kind);
        if (!moved.path.empty()) finished.push_back(moved);
      }
    }
    // Moved, but the marker is still on.
    const std::string folder = input + kind + Separator() + zFolder + Separator();
    entries.clear();
    if (!platform::ListDirectory(platform::PathOf(folder), "*", entries)) continue;
    for (const platform::DirEntry& entry : entries) {
      if (entry.isDirectory || !EndsWith(entry.name, kMoveTail)) continue;
      const std::string marked = folder + entry.name;
      const std::string plain = marked.substr(0, marked.size() - kMoveTail.size()) + ".txt";
      server.log.WriteLog("Mutarea intrerupta a fisierului " + marked + " este incheiata");
      if (platform::RenameFile(platform::PathOf(marked), platform::PathOf(plain))) finished.push_back({plain, zFolder});
    }
  }
  return finished;
}

std::string FreeNumberedName(const std::string& base, const std::string& tail) {
  constexpr int kNumbers = 10000;
  static std::mt19937 random{std::random_device{}()};
  const int first = std::uniform_int_distribution<int>(0, kNumbers - 1)(random);
  for (int n = 0; n < kNumbers; ++n) {
    std::string name = base + ZeroPadded((first + n) % kNumbers, 4);
    name.append(tail);
    if (!platform::FileExists(platform::PathOf(name))) return name;
  }
  return "";
}

std::string ArchiveCopyTarget(Server& server, const std::string& path, const std::string& inputFolder) {
  const std::string folder = PeriodFolder(inputFolder, kArchiveFolder, ZFolderName(server), true);
  const std::string base = folder + platform::FileNameOf(path) + Stamp(server) + "-";
  // A name already taken in this second gets another number: the copy never overwrites,
  // short of 10 000 copies of one name in one second.
  const std::string target = FreeNumberedName(base, ".txt");
  return target.empty() ? base + "0000.txt" : target;
}

int CopyIntoArchive(const std::string& path, const std::string& target) {
  if (!platform::CopyFileTo(platform::PathOf(path), platform::PathOf(target), true)) return 1;
  if (platform::ForceDelete(platform::PathOf(path))) return 0;
  // All or nothing: an original that stays must not leave a copy behind at every try.
  platform::ForceDelete(platform::PathOf(target));
  return 1;
}

int ArchiveCopy(Server& server, const std::string& path, const std::string& inputFolder) {
  return CopyIntoArchive(path, ArchiveCopyTarget(server, path, inputFolder));
}

}  // namespace zorvane
