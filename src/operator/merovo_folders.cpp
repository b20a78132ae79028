#include "operator/merovo_folders.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <set>
#include <vector>

#include "device/reports.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "server/configuration.h"

namespace zorvane {

namespace {

// Moves folder/name to folder/Backup/<local time stamp><name>, retrying every 1 ms while
// the writer still holds it (or the Backup folder cannot be made), for at most
// kMerovoMoveBoundMs.
bool MoveToBackup(Server& server, const std::string& folder, const std::string& name) {
  const std::string separator(1, platform::PathSeparator());
  const platform::Path file = platform::PathOf(folder + separator + name);
  const platform::Path backup = platform::PathOf(folder + separator + "Backup");
  const std::int64_t start = server.clock.MonotonicMs();
  for (;;) {
    // Made at start-up for the first pair of folders only; a missing one is made here.
    if (!platform::IsDirectory(backup)) platform::MakeDirectory(backup);
    // The stamp is taken anew on every try: the same name dropped twice in one second
    // gets a free name a second later.
    const std::string stamped = platform::FormatTime(server.clock.Now(), "%yyyy%mm%dd%hh%ii%ss") + name;
    if (platform::RenameFile(file, platform::PathOf(folder + separator + "Backup" + separator + stamped))) return true;
    if (server.clock.MonotonicMs() - start >= kMerovoMoveBoundMs) return false;
    server.clock.SleepMs(1);
  }
}

// A file that could not be moved and is gone meanwhile (taken away by hand) is
// forgotten, so the list holds only files that are still there.
void ForgetVanishedFiles(Server& server, const std::string& folder, const std::vector<platform::DirEntry>& entries) {
  const std::string prefix = folder + platform::PathSeparator();
  std::set<std::string> listed;
  for (const platform::DirEntry& entry : entries) listed.insert(prefix + entry.name);
  for (auto it = server.merovoUnmoved.begin(); it != server.merovoUnmoved.end();) {
    const bool vanished = it->first.compare(0, prefix.size(), prefix) == 0 &&
                          it->first.find(platform::PathSeparator(), prefix.size()) == std::string::npos &&
                          listed.count(it->first) == 0;
    it = vanished ? server.merovoUnmoved.erase(it) : std::next(it);
  }
}

void ProcessDayEndFolder(Server& server, const std::string& folder, const std::function<void()>& report) {
  std::vector<platform::DirEntry> entries;
  if (!platform::ListDirectory(platform::PathOf(folder), "*.txt", entries)) return;
  ForgetVanishedFiles(server, folder, entries);
  for (const platform::DirEntry& entry : entries) {
    if (entry.isDirectory) continue;
    const std::string path = folder + platform::PathSeparator() + entry.name;
    const platform::Path file = platform::PathOf(path);
    const Server::UnmovedFile now{platform::WriteTimeNs(file), platform::FileSize(file), server.clock.MonotonicMs()};
    const auto failed = server.merovoUnmoved.find(path);
    // failedAtMs: when the last try ended.
    if (failed != server.merovoUnmoved.end() && failed->second.writeNs == now.writeNs &&
        failed->second.size == now.size && now.failedAtMs - failed->second.failedAtMs < kMerovoRetryMs)
      continue;
    if (!MoveToBackup(server, folder, entry.name)) {
      if (failed == server.merovoUnmoved.end())
        server.log.WriteLog("Fisierul " + path +
                            " nu a putut fi mutat in Backup; raportul lui nu se face acum, fisierul se reia cand se "
                            "schimba sau peste 5 minute.");
      server.merovoUnmoved[path] = {now.writeNs, now.size, server.clock.MonotonicMs()};
      continue;
    }
    server.merovoUnmoved.erase(path);
    report();
  }
}

}  // namespace

void MerovoDayEndFolders(Server& server) {
  for (const MerovoDayFolders& folders : MerovoFolders(server)) {
    ProcessDayEndFolder(server, folders.fiscalDay, [&] { DailyReportZ(server); });
    ProcessDayEndFolder(server, folders.shift, [&] { ReportOperator(server, 1, 0); });
  }
}

}  // namespace zorvane
