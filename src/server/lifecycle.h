// The server's life in the log: a line at every start and every end, so a shop's log
// shows each restart, and the end of a wait that a stop request cuts short.
#pragma once

#include <string>
#include <vector>

#include "server/server.h"

namespace zorvane {

// The version of this build, "1.2.3".
std::string ServerVersion();

// "Zorvane <version> pornit in <working folder>", with the command-line action when there is one.
void LogServerStart(Server& server, const std::vector<std::string>& parameters);
// "Zorvane <version> oprit", with why when the end is not the normal one.
void LogServerStop(Server& server, const std::string& why = "");

// True, with a log line, when a stop was requested (Ctrl-C, SIGTERM, platform/stop_request.h)
// while the server waits for something that may never come (waitingFor says what).
bool StopEndsWait(Server& server, const std::string& waitingFor);

}  // namespace zorvane
