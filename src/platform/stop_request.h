// A request to stop the server from outside the operator menu: Ctrl-C, Ctrl-Break or
// closing the console on Windows, SIGINT or SIGTERM on Linux, Ctrl-C typed into a
// terminal message box. The request only sets a flag: the operator loop finishes its
// pass and leaves, so no receipt is cut short; a message box closes as its time-out
// would, and the waits for the printer end.
#pragma once

namespace platform {

// Installs the handlers that turn the requests above into the flag. Safe to call again.
void WatchStopRequests();
bool StopRequested();
// The same flag set from inside the program (tests, or a caller that wants the loop to end).
void RequestStop();
void ClearStopRequest();

}  // namespace platform
