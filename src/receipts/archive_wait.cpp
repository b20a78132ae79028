#include "receipts/archive_wait.h"

#include <vector>

#include "platform/files.h"
#include "platform/md5.h"
#include "receipts/archive.h"
#include "receipts/noted_files.h"
#include "server/configuration.h"

namespace zorvane {

namespace {

constexpr const char* kListName = "nearhivate";

// Entries whose file is gone were archived after the list was last written (a kill in
// between): they are dropped.
void LoadOnce(Server& server) {
  if (server.waitingArchivesLoaded) return;
  server.waitingArchivesLoaded = true;
  server.waitingArchives = ReadNotedFiles(server, kListName);
}

void SaveOrLog(Server& server) {
  if (WriteNotedFiles(server, kListName, server.waitingArchives)) return;
  const std::string list = server.InWorkingFolder(kListName);
  server.log.WriteLog("Lista fisierelor nearhivate " + list + " nu poate fi scrisa");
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
