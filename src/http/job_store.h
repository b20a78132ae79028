// What the HTTP interface queued, by idempotency key, kept on disk in a folder beside
// the print journal: one record a key, each written in one step. A key is recorded
// before its native file reaches SERVERDIR, and its outcome before the file's answers
// are written (which the print journal keeps due across a kill), so a key posted
// again, also after a crash and restart, finds its one file and never queues another.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "server/log.h"
#include "server/server.h"

namespace zorvane {

struct Job {
  std::string key;
  std::string kind;                // "receipt", "x", "z" or "cash"
  std::string requestHash;         // of the request as understood (its canonical JSON)
  std::vector<std::string> lines;  // the native file's lines
  std::int64_t createdSeconds = 0;
  std::string file;  // its native file's name in SERVERDIR, set by the store
  // The outcome, once the processor told it.
  bool done = false;
  bool failed = false;
  std::string error;
  std::string zPeriod;
  std::int64_t number = -1;  // the printer's receipt number after it; -1 when not known
  std::int64_t counter = -1;
  std::int64_t totalCents = -1;
};

class JobStore {
 public:
  // folder: where the records go (made when missing); inputFolder: SERVERDIR;
  // printJournal: the print journal's file, which names the file being printed.
  JobStore(std::string folder, std::string inputFolder, std::string printJournal, Log& log);

  // The folder is there (made when missing) and its records are read; the store keeps
  // them in memory from then on (only this server writes them), so a lookup costs no
  // file operation, which under Wine is a search of the folder for a missing name.
  bool Ready();

  enum class Claim {
    Queued,        // a new key: recorded, its native file in SERVERDIR
    Known,         // the key's earlier request, the same one: job holds its record
    OtherRequest,  // the key was used for another request: nothing done
    Failed,        // nothing could be recorded or queued (logged): nothing done
  };
  // job carries key, kind, requestHash and lines.
  Claim ClaimKey(Job& job, std::int64_t nowSeconds);
  // False for a key never claimed.
  bool Find(const std::string& key, Job& job);
  // "queued", "printing" (the print journal names its file), "printed" or "refused".
  std::string StateOf(const Job& job);
  // Waits up to milliseconds for the key's outcome; true (job filled) once it is known.
  bool WaitForOutcome(const std::string& key, int milliseconds, Job& job);
  // The server stops: every wait ends now and later ones do not wait.
  void Close();

  // The processor's outcome of a native file; files not queued here are ignored.
  void NoteOutcome(const NativeOutcome& outcome);

  // At start, before the loop: a key whose file is neither waiting in SERVERDIR nor
  // answered is settled from the archives (a report killed after its archive move) or
  // queued again (a server killed before its file was queued); records of settled keys
  // older than keepDays are dropped.
  void Recover(std::int64_t nowSeconds, int keepDays);

  // "[HTTP]<stem>.txt", the name of a key's native file in SERVERDIR.
  static std::string NativeFileName(const std::string& stem);

 private:
  std::string StemOf(const std::string& key);  // probes past another key of the same hash
  bool ReadRecord(const std::string& stem, Job& job) const;
  bool WriteRecord(const std::string& stem, const Job& job);
  void DropRecord(const std::string& stem);
  bool QueueNativeFile(const std::string& stem, const Job& job);
  bool SettleFromArchives(const std::string& stem, Job& job);

  std::string folder_;
  std::string inputFolder_;
  std::string printJournal_;
  Log& log_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool closed_ = false;
  std::map<std::string, Job> records_;  // by stem, as on disk
};

}  // namespace zorvane
