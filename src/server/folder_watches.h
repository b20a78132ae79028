// Which input folders a scan pass lists: a folder is listed when the system says
// something in it may have changed, when it cannot be watched, when a file in it was
// still held by its writer at the last listing, and at least every 250 ms whatever
// the notifications say (network shares may not notify; a file left for a later
// pass is tried again).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/clock.h"
#include "platform/folder_watch.h"

namespace zorvane {

class FolderWatches {
 public:
  static constexpr std::int64_t kListingIntervalMs = 250;

  explicit FolderWatches(platform::Clock& clock) : clock_(clock) {}

  // Off: no folder is watched and every pass lists every folder.
  bool notifications = true;

  // Once a pass, before any folder of it is asked about.
  void Refresh();
  // Asked before the folder's files are listed; the news it reads are consumed.
  bool MustList(const std::string& folder);
  // After a listing: heldByWriter when a file was skipped because its writer still had
  // it open (its release need not be notified), so the next pass lists again; handed
  // when a file went to its processor.
  void Listed(const std::string& folder, bool heldByWriter, bool handed);
  // The folder is missing: its watch is dropped, to be made again once it exists.
  void Missing(const std::string& folder);

  // After a pass: how long the loop may wait for news before the next one, 0 when the
  // pass had work or a folder of it must be listed again at once; at most until the
  // next listing of a folder of the pass is due.
  int IdleMs() const;
  // Waits for news from any watched folder, at most milliseconds (real time).
  void WaitForNews(int milliseconds) { watcher_.Wait(milliseconds); }
  // Changes in this folder also end a wait for news (the working folder: the export
  // marker, answers taken by point-of-sale programs); it is never listed for them.
  void WakeOn(const std::string& folder);

 private:
  struct Folder {
    int watch = -1;
    std::int64_t listedAt = 0;
    std::int64_t watchTriedAt = 0;
    bool watchTried = false;
    bool listed = false;
    bool again = false;
    bool missing = false;
    bool askedThisPass = false;
  };

  platform::Clock& clock_;
  platform::FolderWatcher watcher_;
  std::map<std::string, Folder> folders_;
  bool busy_ = false;  // this pass had work or must be followed at once
  int wakeWatch_ = -1;
};

}  // namespace zorvane
