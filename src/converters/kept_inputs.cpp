/*
 * Remembers converted inputs that stay in their folder, in a list that is read and rewritten whole
 * under the name "fprwinpastrate". RememberKeptInput stores, per path, an identity made of the
 * content fingerprint and the last-write ticks. KeptUnchanged compares a listed file against that
 * identity. While it matches, it logs the wait once. Once it differs, it drops the entry and ends
 * the wait.
 */
#include "converters/kept_inputs.h"

#include "converters/converter_input.h"
#include "platform/files.h"
#include "platform/md5.h"
#include "receipts/noted_files.h"

namespace zorvane {

namespace {

constexpr const char* kListName = "fprwinpastrate";
const std::string kWaitMark = "<pastrat>";

// The MD5 of the content and the time of the last write: a register that writes the
// same receipt again under the same name makes a new file.
std::string Identity(const std::string& path, const std::string& fingerprint) {
  // Example: fingerprint "ab" and last-write ticks 900 give "ab:900". A rewrite with identical
  // bytes still changes the ticks and so the identity.
  return fingerprint + ":" + std::to_string(platform::LastWriteTicks(platform::PathOf(path)));
}

bool WriteOrLog(Server& server, const NotedFiles& kept) {
  if (WriteNotedFiles(server, kListName, kept)) return true;
  const std::string list = server.InWorkingFolder(kListName);
  server.log.WriteLog("Lista fisierelor FprWin pastrate " + list + " nu poate fi scrisa");
  return false;
}

}  // namespace

bool KeptUnchanged(Server& server, const std::string& path) {
  NotedFiles kept = ReadNotedFiles(server, kListName);
  const auto entry = kept.find(path);
  if (entry == kept.end()) return false;
  const std::string fingerprint = platform::Md5OfFile(platform::PathOf(path));
  // An empty fingerprint, a file that could not be read now, counts as unchanged, so a briefly
  // locked file is not converted again.
  if (fingerprint.empty() || Identity(path, fingerprint) == entry->second) {
    LogWaitingOnce(server, kWaitMark + path,
                   "Fisierul " + path +
                       " a fost convertit si este pastrat (FPRWINNUSTERGE); nu se converteste din nou cat timp"
                       " nu se schimba");
    return true;
  }
  // If the shortened list cannot be written, that is logged, but the file is still reported as
  // new.
  kept.erase(entry);
  WriteOrLog(server, kept);
  EndWaiting(server, kWaitMark + path);
  return false;
}

bool RememberKeptInput(const Server& server, const std::string& path, const std::string& fingerprint) {
  NotedFiles kept = ReadNotedFiles(server, kListName);
  const std::string identity = Identity(path, fingerprint);
  if (kept.contains(path) && kept[path] == identity) return true;
  kept[path] = identity;
  return WriteNotedFiles(server, kListName, kept);
}

}  // namespace zorvane
