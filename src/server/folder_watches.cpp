#include "server/folder_watches.h"

#include <chrono>

#include "platform/files.h"
#include "platform/paths.h"

namespace zorvane {

void FolderWatches::Refresh() {
  watcher_.Refresh();
  busy_ = false;
  for (auto& [name, state] : folders_) state.askedThisPass = false;
}

bool FolderWatches::MustList(const std::string& folder) {
  using Change = platform::FolderWatcher::Change;
  Folder& state = folders_[folder];
  state.askedThisPass = true;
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
    // listing interval; a missing one is looked for at that interval only.
    const bool retry = !state.watchTried || now - state.watchTriedAt >= kListingIntervalMs;
    if (retry) {
      state.watchTried = true;
      state.watchTriedAt = now;
      if (notifications) state.watch = watcher_.Watch(platform::PathOf(folder));
    } else if (state.missing) {
      return false;
    }
    return Listing(folder, state);
  }
  if (changed || state.again || !state.listed) return Listing(folder, state);
  if (now - state.checkedAt < kListingIntervalMs) return false;
  state.checkedAt = now;
  // Nothing was left in the folder and its entries are as they were at the last listing.
  if (!state.matched && !state.writtenRecently && now - state.listedAt < kFullListingMs &&
      platform::WriteTimeNs(platform::PathOf(folder)) == state.written)
    return false;
  return Listing(folder, state);
}

bool FolderWatches::Listing(const std::string& folder, Folder& state) {
  // Taken before the listing: a change after it moves the time (unless it falls in
  // the same tick of a coarse file system, which the recent-write rule covers).
  state.written = platform::WriteTimeNs(platform::PathOf(folder));
  const std::int64_t nowNs =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  state.writtenRecently = state.written == -1 || nowNs - state.written < kRecentWriteNs;
  return true;
}

void FolderWatches::Listed(const std::string& folder, bool heldByWriter, bool handed, bool matched) {
  Folder& state = folders_[folder];
  // An unwatched folder is listed again at once.
  if (heldByWriter || handed || state.watch < 0) busy_ = true;
  state.missing = false;
  state.listed = true;
  state.listedAt = clock_.MonotonicMs();
  state.checkedAt = state.listedAt;
  state.again = heldByWriter;
  state.matched = matched;
}

void FolderWatches::Missing(const std::string& folder) {
  Folder& state = folders_[folder];
  if (state.watch >= 0) watcher_.Unwatch(state.watch);
  state.watch = -1;
  state.listed = false;
  state.missing = true;
}

int FolderWatches::IdleMs() const {
  if (busy_) return 0;
  const std::int64_t now = clock_.MonotonicMs();
  std::int64_t idle = kListingIntervalMs;
  for (const auto& [name, state] : folders_) {
    if (!state.askedThisPass) continue;
    if (state.watch < 0 && !state.missing) return 0;
    if (state.watch >= 0 && !state.listed) return 0;
    const std::int64_t due = (state.watch < 0 ? state.watchTriedAt : state.checkedAt) + kListingIntervalMs;
    if (due - now < idle) idle = due - now;
  }
  return idle > 0 ? static_cast<int>(idle) : 0;
}

void FolderWatches::WakeOn(const std::string& folder) {
  if (wakeWatch_ >= 0) watcher_.Unwatch(wakeWatch_);
  wakeWatch_ = notifications ? watcher_.Watch(platform::PathOf(folder)) : -1;
}

}  // namespace zorvane
