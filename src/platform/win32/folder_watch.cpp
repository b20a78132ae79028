#include "platform/folder_watch.h"

#include <windows.h>

#include <map>
#include <vector>

namespace platform {

namespace {

// New, renamed and removed entries, and writes that change a file's size or time.
constexpr DWORD kChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_SIZE |
                           FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_ATTRIBUTES;

}  // namespace

// One change notification handle a watch; a refresh asks for all of them at once,
// which under Wine is one trip to its server rather than one a folder.
struct FolderWatcher::State {
  int next = 0;
  std::map<int, HANDLE> handles;
  std::map<int, Change> news;
};

FolderWatcher::FolderWatcher() : state_(std::make_unique<State>()) {}

FolderWatcher::~FolderWatcher() {
  for (const auto& [watch, handle] : state_->handles) FindCloseChangeNotification(handle);
}

int FolderWatcher::Watch(const Path& folder) {
  const HANDLE handle = FindFirstChangeNotificationW(folder.c_str(), FALSE, kChanges);
  if (handle == INVALID_HANDLE_VALUE) return -1;
  const int watch = state_->next++;
  state_->handles[watch] = handle;
  state_->news[watch] = Change::None;
  return watch;
}

void FolderWatcher::Unwatch(int watch) {
  const auto found = state_->handles.find(watch);
  if (found == state_->handles.end()) return;
  FindCloseChangeNotification(found->second);
  state_->handles.erase(found);
  state_->news.erase(watch);
}

void FolderWatcher::Wait(int milliseconds) {
  std::vector<HANDLE> handles;
  for (const auto& [watch, handle] : state_->handles) {
    if (state_->news[watch] != Change::Lost && handles.size() < MAXIMUM_WAIT_OBJECTS) handles.push_back(handle);
  }
  if (handles.empty()) {
    Sleep(static_cast<DWORD>(milliseconds));
    return;
  }
  WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, static_cast<DWORD>(milliseconds));
}

void FolderWatcher::Refresh() {
  std::vector<int> watches;
  std::vector<HANDLE> handles;
  for (const auto& [watch, handle] : state_->handles) {
    if (state_->news[watch] == Change::Lost) continue;
    watches.push_back(watch);
    handles.push_back(handle);
  }
  // Each round takes the first signalled handle out of the next round (it is armed again
  // first, so that nothing after this refresh goes unnoticed), until none is signalled.
  while (!handles.empty()) {
    const DWORD count =
        handles.size() > MAXIMUM_WAIT_OBJECTS ? MAXIMUM_WAIT_OBJECTS : static_cast<DWORD>(handles.size());
    const DWORD result = WaitForMultipleObjects(count, handles.data(), FALSE, 0);
    std::size_t index = 0;
    Change change = Change::Lost;
    if (result < WAIT_OBJECT_0 + count) {
      index = result - WAIT_OBJECT_0;
      change = FindNextChangeNotification(handles[index]) ? Change::Some : Change::Lost;
    } else if (result == WAIT_TIMEOUT) {
      if (count == handles.size()) return;
      watches.erase(watches.begin(), watches.begin() + count);
      handles.erase(handles.begin(), handles.begin() + count);
      continue;
    } else {
      // A handle that can no longer be waited on: every watch of this round is in doubt.
      for (std::size_t i = 0; i < count; ++i) state_->news[watches[i]] = Change::Lost;
      watches.erase(watches.begin(), watches.begin() + count);
      handles.erase(handles.begin(), handles.begin() + count);
      continue;
    }
    Change& news = state_->news[watches[index]];
    if (news != Change::Lost) news = change;
    watches.erase(watches.begin() + static_cast<std::ptrdiff_t>(index));
    handles.erase(handles.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

FolderWatcher::Change FolderWatcher::Poll(int watch) {
  const auto found = state_->news.find(watch);
  if (found == state_->news.end()) return Change::Lost;
  const Change change = found->second;
  if (change == Change::Some) found->second = Change::None;
  return change;
}

}  // namespace platform
