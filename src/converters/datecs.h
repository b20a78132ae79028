// The Datecs folder (DATECS, masks DATECSFILE): point-of-sale programs written for a
// Datecs printer drop its command files there. Each becomes a native receipt file
// "[DATECS]<name>" in SERVERDIR and separate native command files for cash in and
// out and the X and Z reports; every line is answered "Ok" at once in the answer file
// named by DATECSRASPUNS, and the input is archived into DATECS's Backup.
#pragma once

#include <string>

#include "converters/datecs_family.h"
#include "server/server.h"

namespace zorvane {

// The rules of the Datecs format proper.
extern const DatecsDialect kDatecsDialect;

// Converts the file at path completely, or leaves it for a later pass (logged once)
// while its native file of the same name still waits to be printed.
void ConvertDatecsFile(Server& server, const std::string& path);

}  // namespace zorvane
