#include "platform/folder_watch.h"

#include <windows.h>

#include <map>
#include <vector>

#include "platform/folder_news.h"
#include "platform/win32/wide_text.h"

namespace platform {

namespace {

// New, renamed and removed entries, and writes that change a file's size or time.
constexpr DWORD kChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_SIZE |
                           FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_ATTRIBUTES;
constexpr DWORD kBufferBytes = 16384;

}  // namespace

// One open folder a watch with one overlapped request for its changes, which names the
// entries. Between two requests the system keeps the folder's changes, so nothing is
// lost while a completed one is read. A refresh asks for every request's event at
// once, which under Wine is one trip to its server rather than one a folder.
struct FolderWatcher::State {
  struct Watch {
    HANDLE folder = INVALID_HANDLE_VALUE;
    HANDLE event = nullptr;
    OVERLAPPED overlapped{};
    std::vector<DWORD> buffer = std::vector<DWORD>(kBufferBytes / sizeof(DWORD));  // aligned as the system wants
    bool armed = false;
    FolderNews news;
  };
  int next = 0;
  HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);  // set by Wake, reset by the wait it ends
  // Each watch stays where it is while its request runs.
  std::map<int, std::unique_ptr<Watch>> watches;

  static bool Arm(Watch& watch) {
    watch.overlapped = OVERLAPPED{};
    watch.overlapped.hEvent = watch.event;
    ResetEvent(watch.event);
    watch.armed = ReadDirectoryChangesW(watch.folder, watch.buffer.data(), kBufferBytes, FALSE, kChanges, nullptr,
                                        &watch.overlapped, nullptr) != 0;
    return watch.armed;
  }

  static void Close(Watch& watch) {
    if (watch.armed) {
      CancelIoEx(watch.folder, &watch.overlapped);
      DWORD bytes = 0;
      GetOverlappedResult(watch.folder, &watch.overlapped, &bytes, TRUE);
    }
    CloseHandle(watch.folder);
    CloseHandle(watch.event);
  }

  static void Note(Watch& watch, Change change, const std::wstring_view name = {}) {
    watch.news.Note(change, win32::Utf8(name));
  }

  // Reads what a completed request told and asks again.
  static void Collect(Watch& watch) {
    DWORD bytes = 0;
    const bool done = GetOverlappedResult(watch.folder, &watch.overlapped, &bytes, FALSE) != 0;
    watch.armed = false;
    if (!done) {
      // More changes than the buffer holds are told as an error of their own.
      Note(watch, GetLastError() == ERROR_NOTIFY_ENUM_DIR ? Change::Some : Change::Lost);
    } else if (bytes == 0) {
      Note(watch, Change::Some);  // the system lost count
    } else {
      const auto* at = reinterpret_cast<const unsigned char*>(watch.buffer.data());
      for (;;) {
        const auto* info = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(at);
        // A removal never brings a file to take.
        if (info->Action != FILE_ACTION_REMOVED && info->Action != FILE_ACTION_RENAMED_OLD_NAME)
          Note(watch, Change::Named, std::wstring_view(info->FileName, info->FileNameLength / sizeof(WCHAR)));
        if (info->NextEntryOffset == 0) break;
        at += info->NextEntryOffset;
      }
    }
    if (!watch.news.Lost() && !Arm(watch)) Note(watch, Change::Lost);
  }
};

FolderWatcher::FolderWatcher() : state_(std::make_unique<State>()) {}

FolderWatcher::~FolderWatcher() {
  for (const auto& [id, watch] : state_->watches) State::Close(*watch);
  if (state_->wake != nullptr) CloseHandle(state_->wake);
}

// Windows tells of removals in any case.
int FolderWatcher::Watch(const Path& folder, bool /*removalsToo*/) {
  auto watch = std::make_unique<State::Watch>();
  watch->folder =
      CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
  if (watch->folder == INVALID_HANDLE_VALUE) return -1;
  watch->event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (watch->event == nullptr || !State::Arm(*watch)) {
    State::Close(*watch);
    return -1;
  }
  const int id = state_->next++;
  state_->watches[id] = std::move(watch);
  return id;
}

void FolderWatcher::Unwatch(int watch) {
  const auto found = state_->watches.find(watch);
  if (found == state_->watches.end()) return;
  State::Close(*found->second);
  state_->watches.erase(found);
}

// A window message (a tray click, a menu command) ends the wait as a change would.
void FolderWatcher::Wait(int milliseconds) {
  std::vector<HANDLE> events;
  if (state_->wake != nullptr) events.push_back(state_->wake);
  for (const auto& [id, watch] : state_->watches) {
    if (watch->armed && events.size() < MAXIMUM_WAIT_OBJECTS - 1) events.push_back(watch->event);
  }
  MsgWaitForMultipleObjectsEx(static_cast<DWORD>(events.size()), events.data(), static_cast<DWORD>(milliseconds),
                              QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void FolderWatcher::Wake() {
  if (state_->wake != nullptr) SetEvent(state_->wake);
}

void FolderWatcher::Refresh() {
  std::vector<State::Watch*> watches;
  std::vector<HANDLE> events;
  for (const auto& [id, watch] : state_->watches) {
    if (!watch->armed) continue;
    watches.push_back(watch.get());
    events.push_back(watch->event);
  }
  // Each round takes the first completed request out of the next round (it is asked
  // again first, so that nothing after this refresh goes unnoticed), until none is done.
  while (!events.empty()) {
    const DWORD count = events.size() > MAXIMUM_WAIT_OBJECTS ? MAXIMUM_WAIT_OBJECTS : static_cast<DWORD>(events.size());
    const DWORD result = WaitForMultipleObjects(count, events.data(), FALSE, 0);
    if (result < WAIT_OBJECT_0 + count) {
      const std::size_t index = result - WAIT_OBJECT_0;
      State::Collect(*watches[index]);
      watches.erase(watches.begin() + static_cast<std::ptrdiff_t>(index));
      events.erase(events.begin() + static_cast<std::ptrdiff_t>(index));
      continue;
    }
    if (result != WAIT_TIMEOUT) {
      // An event that can no longer be waited on: every watch of this round is in doubt.
      for (std::size_t i = 0; i < count; ++i) State::Note(*watches[i], Change::Lost);
    } else if (count == events.size()) {
      return;
    }
    watches.erase(watches.begin(), watches.begin() + count);
    events.erase(events.begin(), events.begin() + count);
  }
}

FolderWatcher::Change FolderWatcher::Poll(int watch, std::vector<std::string>& names) {
  names.clear();
  const auto found = state_->watches.find(watch);
  if (found == state_->watches.end()) return Change::Lost;
  return found->second->news.Take(names);
}

}  // namespace platform
