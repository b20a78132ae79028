#include "server/folder_watches.h"

#include "platform/paths.h"

namespace zorvane {

bool FolderWatches::MustList(const std::string& folder) {
  using Change = platform::FolderWatcher::Change;
  Folder& state = folders_[folder];
  const std::int64_t now = clock_.MonotonicMs();
  bool changed = false;
  if (state.watch >= 0) {
    const Change change = watcher_.Poll(state.watch);
    if (change == Change::Lost) {
      watcher_.Unwatch(state.watch);
      state.watch = -1;
      state.watchTried = false;
    }
    changed = change != Change::None;
  }
  if (state.watch < 0) {
    // Watched before the listing, so that nothing after its start goes unnoticed. A
    // folder the system cannot watch is listed every pass and tried again at the
    // listing interval.
    if (!state.watchTried || now - state.watchTriedAt >= kListingIntervalMs) {
      state.watchTried = true;
      state.watchTriedAt = now;
      if (notifications) state.watch = watcher_.Watch(platform::PathOf(folder));
    }
    return true;
  }
  return changed || state.again || !state.listed || now - state.listedAt >= kListingIntervalMs;
}

void FolderWatches::Listed(const std::string& folder, bool heldByWriter) {
  Folder& state = folders_[folder];
  state.listed = true;
  state.listedAt = clock_.MonotonicMs();
  state.again = heldByWriter;
}

void FolderWatches::Missing(const std::string& folder) {
  Folder& state = folders_[folder];
  if (state.watch >= 0) watcher_.Unwatch(state.watch);
  state.watch = -1;
  state.listed = false;
}

}  // namespace zorvane
