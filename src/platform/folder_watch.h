// Change notifications of folders: which watched folders may have changed since they
// were last asked about, so that a folder nobody touched need not be listed again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/paths.h"

namespace platform {

class FolderWatcher {
 public:
  enum class Change {
    None,   // nothing happened in the folder since the last poll
    Named,  // the entries named were made, moved in or written; nothing else but removals
    Some,   // anything may have changed (the system does not name the entries, or lost count)
    Lost,   // the watch ended (folder removed or renamed, notifications failed): watch again
  };
  // More entries than this between two polls are told as Some.
  static constexpr std::size_t kMostNames = 256;

  FolderWatcher();
  ~FolderWatcher();
  FolderWatcher(const FolderWatcher&) = delete;
  FolderWatcher& operator=(const FolderWatcher&) = delete;

  // Starts watching the entries of folder (not its subfolders); -1 when the system
  // cannot watch it (a missing folder, a file system without notifications). With
  // removalsToo an entry removed or moved out also ends a wait (it is never named).
  int Watch(const Path& folder, bool removalsToo = false);
  void Unwatch(int watch);
  // Collects what the system told of every watch since the last refresh; done once
  // before the folders are polled and listed, so that nothing after it goes unnoticed.
  void Refresh();
  // Waits up to milliseconds, less when any watched folder changes (or a signal comes
  // or the operator types a line on the console on Linux, or a window message comes on
  // Windows); what happened is left for the next refresh.
  void Wait(int milliseconds);
  // Ends the Wait in hand, or the next one, at once. The one member another thread may
  // call (the HTTP interface hands the loop its work through it).
  void Wake();
  // What happened to the folder up to the last refresh and was not polled yet; a new
  // watch starts with None. With Named, names holds the entries' names (UTF-8, sorted,
  // each once); a removal alone need not be told.
  Change Poll(int watch, std::vector<std::string>& names);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
