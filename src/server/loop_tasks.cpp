/*
 * Queues tasks under a mutex from any thread; the loop's thread runs them in posting order.
 */
#include "server/loop_tasks.h"

#include <utility>

namespace zorvane {

void LoopTasks::Post(Task task) {
  const std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
}

void LoopTasks::RunPending(Server& server) {
  std::deque<Task> due;
  {
    const std::lock_guard lock(mutex_);
    // Tasks run unlocked; any posted meanwhile wait for the next call.
    due.swap(tasks_);
  }
  for (Task& task : due) task(server);
}

}  // namespace zorvane
