#pragma once

#include <string>

#include "server/server.h"

namespace zorvane {

// True when "zorvaneupdate.dat" exists, its fingerprint differs from "zorvane.dat",
// its writer has released it and it is a whole program image. An image that differs but
// is not ready or not whole is left for a later start, with one log line saying why.
bool UpdatePending(Server& server);
// Writes and starts the update script, then ends the process.
[[noreturn]] void ApplyUpdate(Server& server);
// Writes the update script into the working folder, replacing any old one; returns its path text.
std::string WriteUpdateScript(Server& server);

}  // namespace zorvane
