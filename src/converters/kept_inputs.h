// FprWin inputs converted and left in their folder (FPRWINNUSTERGE on). Each pass would
// find such a file again and print its receipt once more; so a converted input that is
// kept is remembered by path, MD5 and time of its last write in "fprwinpastrate" in the
// working folder, and is not converted again while it stays unchanged.
#pragma once

#include <string>

#include "server/server.h"

namespace zorvane {

// True when the file at path was converted and kept and has not changed since (or
// cannot be read just now): it is left alone. A remembered file that was written again
// is forgotten (false: it is a new one, even with the same content).
bool KeptUnchanged(Server& server, const std::string& path);

// Remembers the file at path with the MD5 of its converted content and its last
// write; files that are gone are forgotten. False when the list could not be written.
bool RememberKeptInput(const Server& server, const std::string& path, const std::string& fingerprint);

}  // namespace zorvane
