// The display folder: a point-of-sale program shows two lines on the customer
// display by dropping a small text file there.
#pragma once

#include <string>

#include "server/server.h"

namespace zorvane {

// Shows the first two lines of the file (ANSI) on the display's two rows, an empty
// line leaving its row blank, then archives the file into DISPLAY's Backup.
void ShowDisplayFile(Server& server, const std::string& path);

}  // namespace zorvane
