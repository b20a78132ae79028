#include <windows.h>

#include <csignal>

#include "platform/stop_request.h"

namespace platform {

namespace {

volatile LONG stopRequested = 0;

// Runs on a thread of its own that the system starts for the console event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      InterlockedExchange(&stopRequested, 1);
      return TRUE;
    case CTRL_CLOSE_EVENT:
      // The system ends the process as soon as this returns: hold it for the few seconds
      // the system allows, so the loop finishes its pass and the server shuts down (the
      // end of the process ends this thread too).
      InterlockedExchange(&stopRequested, 1);
      Sleep(4500);
      return TRUE;
    default:
      return FALSE;
  }
}

// raise() and the C runtime's own signals reach the same flag.
// The runtime resets a signal to its default before calling the handler.
extern "C" void OnStopSignal(int signalNumber) {
  InterlockedExchange(&stopRequested, 1);
  std::signal(signalNumber, OnStopSignal);
}

}  // namespace

void WatchStopRequests() {
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
}

bool StopRequested() { return InterlockedCompareExchange(&stopRequested, 0, 0) != 0; }

void RequestStop() { InterlockedExchange(&stopRequested, 1); }

void ClearStopRequest() { InterlockedExchange(&stopRequested, 0); }

}  // namespace platform
