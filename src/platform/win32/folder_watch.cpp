#include "platform/folder_watch.h"

#include <windows.h>

#include <map>

namespace platform {

namespace {

// New, renamed and removed entries, and writes that change a file's size or time.
constexpr DWORD kChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_SIZE |
                           FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_ATTRIBUTES;

}  // namespace

// One change notification handle a watch; polling it never waits.
struct FolderWatcher::State {
  int next = 0;
  std::map<int, HANDLE> handles;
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
  return watch;
}

void FolderWatcher::Unwatch(int watch) {
  const auto found = state_->handles.find(watch);
  if (found == state_->handles.end()) return;
  FindCloseChangeNotification(found->second);
  state_->handles.erase(found);
}

FolderWatcher::Change FolderWatcher::Poll(int watch) {
  const auto found = state_->handles.find(watch);
  if (found == state_->handles.end()) return Change::Lost;
  switch (WaitForSingleObject(found->second, 0)) {
    case WAIT_TIMEOUT:
      return Change::None;
    case WAIT_OBJECT_0:
      // Armed again before the caller lists the folder, so that nothing after the
      // listing's start goes unnoticed.
      return FindNextChangeNotification(found->second) ? Change::Some : Change::Lost;
    default:
      return Change::Lost;
  }
}

}  // namespace platform
