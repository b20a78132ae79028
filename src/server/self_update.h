#pragma once

#include "server/server.h"

namespace zorvane {

// True when "zorvaneupdate.dat" exists and its fingerprint differs from "zorvane.dat".
bool UpdatePending(Server& server);
// Writes and starts the update script, then ends the process.
[[noreturn]] void ApplyUpdate(Server& server);

}  // namespace zorvane
