#include "server/folder_watches.h"

#include <algorithm>
#include <chrono>

#include "platform/files.h"
#include "platform/paths.h"

namespace zorvane {

void FolderWatches::Refresh() {
  watcher_.Refresh();
  busy_ = false;
  for (auto& [name, state] : folders_) state.askedThisPass = false;
}

FolderWatches::Take FolderWatches::ToTake(const std::string& folder) {
  using Change = platform::FolderWatcher::Change;
  Folder& state = folders_[folder];
  state.askedThisPass = true;
  const std::int64_t now = clock_.MonotonicMs();
  Change change = Change::None;
  std::vector<std::string> names;
  if (state.watch >= 0) {
    change = watcher_.Poll(state.watch, names);
    if (change == Change::Lost) {
      watcher_.Unwatch(state.watch);
      state.watch = -1;
      state.watchTried = false;
    }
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
      if (state.watch >= 0) state.shared = onNetworkShare(platform::PathOf(folder));
    } else if (state.missing) {
      return {};
    }
    return Listing(folder, state);
  }
  if (change == Change::Some || !state.listed) return Listing(folder, state);
  if (now - state.checkedAt >= kListingIntervalMs) {
    state.checkedAt = now;
    if (state.left || now - state.listedAt >= kFullListingMs) return Listing(folder, state);
    // A share's entries may have changed unnoticed when its write time moved or was too
    // close to the last listing to tell.
    if (state.shared && (state.writtenRecently || platform::WriteTimeNs(platform::PathOf(folder)) != state.written))
      return Listing(folder, state);
  }
  Take take;
  names.insert(names.end(), state.held.begin(), state.held.end());
  if (names.empty()) return take;
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  take.kind = Take::Named;
  take.names = std::move(names);
  return take;
}

FolderWatches::Take FolderWatches::Listing(const std::string& folder, Folder& state) {
  // Taken before the listing: a change after it moves the time (unless it falls in
  // the same tick of a coarse file system, which the recent-write rule covers).
  state.written = platform::WriteTimeNs(platform::PathOf(folder));
  const std::int64_t nowNs =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  state.writtenRecently = state.written == -1 || nowNs - state.written < kRecentWriteNs;
  Take take;
  take.kind = Take::All;
  return take;
}

void FolderWatches::Taken(const std::string& folder, const Take& take, const Outcome& outcome) {
  Folder& state = folders_[folder];
  // An unwatched folder is listed again at once.
  if (!outcome.held.empty() || outcome.handed || state.watch < 0) busy_ = true;
  state.held = std::set<std::string>(outcome.held.begin(), outcome.held.end());
  if (take.kind != Take::All) {
    // The other entries were not looked at: what the listing left stays.
    state.left = state.left || outcome.left;
    return;
  }
  state.missing = false;
  state.listed = true;
  state.listedAt = clock_.MonotonicMs();
  state.checkedAt = state.listedAt;
  state.left = outcome.left;
}

void FolderWatches::Missing(const std::string& folder) {
  Folder& state = folders_[folder];
  if (state.watch >= 0) watcher_.Unwatch(state.watch);
  state.watch = -1;
  state.listed = false;
  state.missing = true;
  state.held.clear();
}

int FolderWatches::IdleMs() const {
  if (busy_) return 0;
  const std::int64_t now = clock_.MonotonicMs();
  std::int64_t idle = kLongestIdleMs;
  for (const auto& [name, state] : folders_) {
    if (!state.askedThisPass) continue;
    if (state.watch < 0 && !state.missing) return 0;
    if (state.watch >= 0 && !state.listed) return 0;
    std::int64_t due = state.listedAt + kFullListingMs;
    if (state.watch < 0) {
      due = state.watchTriedAt + kListingIntervalMs;
    } else if (state.left || state.shared) {
      due = state.checkedAt + kListingIntervalMs;
    }
    if (due - now < idle) idle = due - now;
  }
  return idle > 0 ? static_cast<int>(idle) : 0;
}

void FolderWatches::WakeOn(const std::string& folder) {
  if (wakeWatch_ >= 0) watcher_.Unwatch(wakeWatch_);
  wakeWatch_ = notifications ? watcher_.Watch(platform::PathOf(folder), true) : -1;
}

}  // namespace zorvane
