// What one folder watch heard since it was last polled, merged the same way on every
// system: the names of the entries made, moved in or written (at most
// FolderWatcher::kMostNames), or that anything may have changed, or that the watch ended.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/folder_watch.h"

namespace platform {

class FolderNews {
 public:
  using Change = FolderWatcher::Change;

  // What one event tells: Named with the entry's name (an empty name, or one too many,
  // makes it Some), Some, or Lost. Once Some or Lost, later events change nothing.
  void Note(Change change, const std::string& name = {});
  bool Lost() const { return change_ == Change::Lost; }
  // What was heard, with the names when Named; then nothing again, except that a lost
  // watch stays lost.
  Change Take(std::vector<std::string>& names);

 private:
  Change change_ = Change::None;
  std::set<std::string> names_;
};

}  // namespace platform
