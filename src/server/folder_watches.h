// What a scan pass takes of each input folder: nothing, the entries the system named as
// made or written since the last pass (with the files still held by their writer then),
// or a listing of all its entries. A folder is listed when the system cannot say which
// entries changed, and every pass when it cannot be watched. Every 250 ms a folder is
// listed again when a file for a mask was left in it (its processor will try again), a
// folder on a network share (which may not tell of changes made from elsewhere) also
// when its own last-write time moved since its last listing (a file added, removed or
// renamed); and every folder every 5 s in any case.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/folder_watch.h"

namespace zorvane {

class FolderWatches {
 public:
  static constexpr std::int64_t kListingIntervalMs = 250;
  static constexpr std::int64_t kFullListingMs = 5000;
  // The longest wait between two passes when every folder tells of its changes.
  static constexpr std::int64_t kLongestIdleMs = 1000;
  // A folder written this shortly before a listing may change again within the same
  // tick of a coarse clock (2 s on FAT) without its write time moving.
  static constexpr std::int64_t kRecentWriteNs = 2'000'000'000;

  explicit FolderWatches(platform::Clock& clock) : clock_(clock) {}

  // Off: no folder is watched and every pass lists every folder.
  bool notifications = true;
  // Asked once a watch, whether the folder is on a network share.
  bool (*onNetworkShare)(const platform::Path& folder) = platform::IsOnNetworkShare;

  struct Take {
    enum Kind { Nothing, Named, All } kind = Nothing;
    std::vector<std::string> names;  // with Named: sorted, each once
  };
  // What happened in a folder during one pass.
  struct Outcome {
    std::vector<std::string> held;  // files skipped as still held by their writer
    bool handed = false;            // a file went to its processor
    bool left = false;              // a file for a mask was still there after its processor
  };

  // Once a pass, before any folder of it is asked about.
  void Refresh();
  // Asked before the folder's files are taken; the news it reads are consumed.
  Take ToTake(const std::string& folder);
  // After the folder's files were taken. A file held by its writer is taken again by
  // name in the next pass (its release need not be notified).
  void Taken(const std::string& folder, const Take& take, const Outcome& outcome);
  // The folder is missing: its watch is dropped, to be made again once it exists.
  void Missing(const std::string& folder);

  // After a pass: how long the loop may wait for news before the next one, 0 when the
  // pass had work or a folder of it must be listed again at once; at most until the
  // next listing or check of a folder of the pass is due, and at most kLongestIdleMs.
  int IdleMs() const;
  // Waits for news from any watched folder, at most milliseconds (real time).
  void WaitForNews(int milliseconds) { watcher_.Wait(milliseconds); }
  // Ends the wait for news at once; the one member other threads may call.
  void Wake() { watcher_.Wake(); }
  // Changes in this folder also end a wait for news (the working folder: the export
  // marker, answers taken by point-of-sale programs); it is never listed for them.
  void WakeOn(const std::string& folder);

 private:
  struct Folder {
    int watch = -1;
    std::int64_t checkedAt = 0;   // monotonic ms of the last listing or write-time check
    std::int64_t listedAt = 0;    // monotonic ms of the last listing
    std::int64_t written = -1;    // the folder's last-write time seen before that listing
    bool writtenRecently = true;  // too close to that listing to tell a later change
    bool left = true;             // a file for a mask was left in the folder
    bool shared = false;          // on a network share
    std::int64_t watchTriedAt = 0;
    bool watchTried = false;
    bool listed = false;
    bool missing = false;
    bool askedThisPass = false;
    std::set<std::string> held;  // still held by their writer at the last pass
  };

  Take Listing(const std::string& folder, Folder& state);

  platform::Clock& clock_;
  platform::FolderWatcher watcher_;
  std::map<std::string, Folder> folders_;
  bool busy_ = false;  // this pass had work or must be followed at once
  int wakeWatch_ = -1;
};

}  // namespace zorvane
