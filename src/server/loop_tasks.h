// Work that another thread hands to the operator loop: the HTTP interface reads the
// printer's state through it, so the printer is only ever used from the loop's thread.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace zorvane {

struct Server;

class LoopTasks {
 public:
  using Task = std::function<void(Server&)>;

  // From any thread; the caller wakes the loop's idle wait (FolderWatches::Wake).
  void Post(Task task);
  // On the loop's thread, between two scans: every task posted so far, in order.
  void RunPending(Server& server);

 private:
  std::mutex mutex_;
  std::deque<Task> tasks_;
};

}  // namespace zorvane
