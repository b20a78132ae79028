#include "platform/folder_watch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "platform/folder_news.h"
#include "platform/posix/console_input.h"

namespace platform {

namespace {

// What may bring a file to take: entries made, moved in, written, released by their
// writer or touched. A removal never does, and is not asked for: the server's own
// moves out of a folder would wake it for nothing.
constexpr std::uint32_t kEvents =
    IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

// One inotify instance for every folder (the system allows a user few instances but
// many watches). Two watches of one folder share the kernel's watch and each keeps
// its own news.
struct FolderWatcher::State {
  int fd = -1;
  int wake = -1;  // an eventfd that Wake writes to
  int next = 0;
  std::map<int, int> kernelWatch;  // watch → the kernel's watch descriptor
  std::map<int, FolderNews> news;  // watch → what happened since its last poll

  // name: the entry an event names; none for an event of the folder itself.
  void Note(int descriptor, Change change, const char* name = nullptr) {
    for (const auto& [watch, kernel] : kernelWatch) {
      if (descriptor == -1 || kernel == descriptor) news[watch].Note(change, name != nullptr ? name : "");
    }
  }

  // Reads every event waiting; an overflow means any folder may have changed.
  void Drain() {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got <= 0) {
        if (got < 0 && errno == EINTR) continue;
        return;
      }
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->mask & IN_Q_OVERFLOW) {
          Note(-1, Change::Some);
        } else if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
          Note(event->wd, Change::Lost);
        } else if (!(event->mask & (IN_DELETE | IN_MOVED_FROM))) {
          Note(event->wd, Change::Named, event->len > 0 ? event->name : nullptr);
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }
};

FolderWatcher::FolderWatcher() : state_(std::make_unique<State>()) {
  state_->fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  state_->wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

FolderWatcher::~FolderWatcher() {
  if (state_->fd >= 0) ::close(state_->fd);
  if (state_->wake >= 0) ::close(state_->wake);
}

void FolderWatcher::Wake() {
  if (state_->wake < 0) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(state_->wake, &one, sizeof one);
}

int FolderWatcher::Watch(const Path& folder, bool removalsToo) {
  if (state_->fd < 0) return -1;
  // Events of the folder from before this watch belong to nobody.
  state_->Drain();
  // Added to what another watch of the folder asks for.
  const std::uint32_t events = kEvents | IN_MASK_ADD | (removalsToo ? IN_DELETE | IN_MOVED_FROM : 0);
  const int kernel = ::inotify_add_watch(state_->fd, folder.c_str(), events);
  if (kernel < 0) return -1;
  const int watch = state_->next++;
  state_->kernelWatch[watch] = kernel;
  state_->news[watch] = {};
  return watch;
}

void FolderWatcher::Unwatch(int watch) {
  const auto found = state_->kernelWatch.find(watch);
  if (found == state_->kernelWatch.end()) return;
  const int kernel = found->second;
  state_->kernelWatch.erase(found);
  state_->news.erase(watch);
  for (const auto& [other, shared] : state_->kernelWatch)
    if (shared == kernel) return;
  ::inotify_rm_watch(state_->fd, kernel);
}

void FolderWatcher::Wait(int milliseconds) {
  pollfd events[3];
  nfds_t count = 0;
  if (state_->fd >= 0) events[count++] = {state_->fd, POLLIN, 0};
  if (state_->wake >= 0) events[count++] = {state_->wake, POLLIN, 0};
  // A line typed on the operator's console is news for the server's loop too.
  const int console = ConsoleInputFd();
  if (console >= 0) events[count++] = {console, POLLIN, 0};
  // A signal (a stop request) ends the wait too: poll is never restarted.
  ::poll(count > 0 ? events : nullptr, count, milliseconds);
  std::uint64_t wakes = 0;
  if (state_->wake >= 0) [[maybe_unused]]
    const ssize_t read = ::read(state_->wake, &wakes, sizeof wakes);
}

void FolderWatcher::Refresh() {
  if (state_->fd >= 0) state_->Drain();
}

FolderWatcher::Change FolderWatcher::Poll(int watch, std::vector<std::string>& names) {
  names.clear();
  if (state_->kernelWatch.count(watch) == 0) return Change::Lost;
  return state_->news[watch].Take(names);
}

}  // namespace platform
