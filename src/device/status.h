// The printer's six status bytes, the 48 flags made of them, the operator's
// status message, the status file for point-of-sale programs, and the two
// status-related printer calls.
#pragma once

#include <array>
#include <string>

#include "server/server.h"

namespace zorvane {

using StatusByteArray = std::array<int, 6>;  // ST0 .. ST5

// All zero when the status cannot be read.
StatusByteArray StatusBytes(Server& server);
// 48 characters "0"/"1": ST0 gives positions 1 to 8, most significant bit first.
std::string StatusFlags(const StatusByteArray& bytes);
// The message of the flags, without showing it: the texts of the flags that are set,
// in flag order, or the not-answering text for 48 zeros; empty when nothing to say.
std::string StatusText(const std::string& flags);
// Composes, shows and returns the message of the flags (empty when nothing to say);
// a printer that does not answer (48 zeros) also starts ReconnectDevice, unless
// one is running already.
std::string StatusMessage(Server& server, const std::string& flags);
// Writes STATUSFILE (when configured) and shows an error code once until it changes.
void StatusFileCheck(Server& server);
int Blocked24HoursReport(Server& server);
// The printer prints its diagnostic ticket.
void Diagnostic(Server& server);

}  // namespace zorvane
