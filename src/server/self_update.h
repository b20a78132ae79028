#pragma once

#include <string>

#include "server/server.h"

namespace zorvane {

// True when "zorvaneupdate.dat" exists and its fingerprint differs from "zorvane.dat".
bool UpdatePending(Server& server);
// Writes and starts the update script, then ends the process.
[[noreturn]] void ApplyUpdate(Server& server);
// Writes the update script into the working folder, replacing any old one; returns its path text.
std::string WriteUpdateScript(Server& server);

}  // namespace zorvane
