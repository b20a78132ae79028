// The display folder: a point-of-sale program shows two lines on the customer
// display by dropping a small text file there.
#pragma once

#include <string>

#include "server/server.h"

namespace zorvane {

// Shows the first two lines of the file on the display's two rows, an empty line
// leaving its row blank, then archives the file into DISPLAY's Backup. The file is read
// like a native file: UTF-8 when it says so or reads as such, ANSI otherwise.
void ShowDisplayFile(Server& server, const std::string& path);

}  // namespace zorvane
