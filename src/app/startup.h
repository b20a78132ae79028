#pragma once

#include <string>
#include <vector>

#include "server/server.h"

namespace zorvane {

// The whole life of the server process after the command line is split: start-up,
// the command-line action or the interactive loop, shutdown. Returns the exit code.
int RunServer(Server& server, const std::vector<std::string>& parameters);

}  // namespace zorvane
