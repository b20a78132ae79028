/*
 * Turns SIGINT and SIGTERM into one process-wide flag that the rest of the program polls with
 * StopRequested, sets with RequestStop and resets with ClearStopRequest; signals reach the flag
 * only after WatchStopRequests has run.
 */
#include "platform/stop_request.h"

#include <signal.h>

#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t stopRequested = 0;

extern "C" void OnStopSignal(int) { stopRequested = 1; }

}  // namespace

void WatchStopRequests() {
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // a file operation in progress finishes normally
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool StopRequested() { return stopRequested != 0; }

void RequestStop() { stopRequested = 1; }

void ClearStopRequest() { stopRequested = 0; }

}  // namespace platform
