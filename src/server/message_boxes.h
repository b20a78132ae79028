// The operator's timed message boxes, the exit code and the MedLife status file.
#pragma once

#include <string>

#include "server/server.h"

namespace zorvane {

inline constexpr const char* kExitCode = "731";

// Results: 1 = OK or time-out, 0 = Cancel or closed. With the exit option the
// operator may end the server through "Iesire" and the exit code.
int ShowTimedMessage(Server& server, const std::string& title, const std::string& text, int timeoutMs, int exitOption);
int ShowRetryMessage(Server& server, const std::string& title, const std::string& text, int timeoutMs, int exitOption);
std::string ExitCodePrompt(Server& server);

// The short installation identifier shown after "Exit - ".
std::string InstallationIdentifier(const Server& server);

void WriteMedLifeStatus(Server& server, const std::string& path);
void SyncMedLifeStatus(Server& server);

}  // namespace zorvane
