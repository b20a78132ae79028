#pragma once

#include "server/server.h"

namespace zorvane {

// Reads "Zorvane.ini" (writing the template when it is missing or empty), the two
// map files, prepares the configured folders and the Merovo folders. Never fails visibly.
void LoadConfiguration(Server& server);

}  // namespace zorvane
