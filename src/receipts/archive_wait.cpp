#include "receipts/archive_wait.h"

#include <vector>

#include "platform/files.h"
#include "platform/md5.h"
#include "receipts/archive.h"
#include "receipts/native_text.h"
#include "server/configuration.h"

namespace zorvane {

namespace {

std::string RecordPath(const Server& server) { return server.InWorkingFolder("nearhivate"); }

// One line per file: "<MD5 of its content>|<path>". Entries whose file is gone were
// archived after the note was last written (a kill in between): they are dropped.
void LoadOnce(Server& server) {
  if (server.waitingArchivesLoaded) return;
  server.waitingArchivesLoaded = true;
  std::string bytes;
  if (!platform::ReadWholeFile(platform::PathOf(RecordPath(server)), bytes)) return;
  for (const std::string& line : SplitNativeLines(bytes)) {
    const std::size_t bar = line.find('|');
    if (bar == std::string::npos) continue;
    const std::string path = line.substr(bar + 1);
    if (platform::FileExists(platform::PathOf(path))) server.waitingArchives[path] = line.substr(0, bar);
  }
}

// Written in one step: a server killed meanwhile leaves the old list or the new one.
bool Save(const Server& server) {
  const platform::Path record = platform::PathOf(RecordPath(server));
  if (server.waitingArchives.empty()) return platform::ForceDelete(record) || !platform::FileExists(record);
  std::string text;
  for (const auto& [path, fingerprint] : server.waitingArchives) text += fingerprint + "|" + path + "\r\n";
  return platform::ReplaceWholeFile(record, text);
}

void SaveOrLog(Server& server) {
  if (!Save(server)) server.log.WriteLog("Lista fisierelor nearhivate " + RecordPath(server) + " nu poate fi scrisa");
}

}  // namespace

bool RetryWaitingArchive(Server& server, const std::string& path, const std::string& inputFolder) {
  LoadOnce(server);
  const auto waiting = server.waitingArchives.find(path);
  if (waiting == server.waitingArchives.end()) return false;
  const std::string fingerprint = platform::Md5OfFile(platform::PathOf(path));
  // Unreadable just now: it may still be the used file, so it is left for a later pass.
  if (fingerprint.empty()) return true;
  if (fingerprint != waiting->second) {
    server.waitingArchives.erase(waiting);
    SaveOrLog(server);
    return false;
  }
  if (ArchiveCopy(server, path, inputFolder) != 0) return true;
  server.waitingArchives.erase(waiting);
  SaveOrLog(server);
  server.log.WriteLog("Fisierul " + path + " a fost arhivat");
  return true;
}

void ArchiveUsedFile(Server& server, const std::string& path, const std::string& inputFolder, const std::string& used) {
  LoadOnce(server);
  server.waitingArchives[path] = platform::Md5OfFile(platform::PathOf(path));
  SaveOrLog(server);
  if (ArchiveCopy(server, path, inputFolder) == 0) {
    server.waitingArchives.erase(path);
    SaveOrLog(server);
    return;
  }
  server.log.WriteLog("Fisierul " + path + " (" + used + ") nu poate fi arhivat in " +
                      SubfolderOf(inputFolder, kArchiveFolder) +
                      "; nu se mai foloseste, arhivarea se reia la trecerile urmatoare");
}

}  // namespace zorvane
