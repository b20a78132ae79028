/*
 * Builds the start and stop lines of the log from the build's version, and turns a stop request
 * during an open-ended wait into a logged end of that wait.
 */
#include "server/lifecycle.h"

#include "platform/stop_request.h"

namespace zorvane {

std::string ServerVersion() { return ZORVANE_VERSION; }

void LogServerStart(Server& server, const std::vector<std::string>& parameters) {
  std::string command;
  // Parameters are joined with single spaces, so {"print", "a.txt"} gives "print a.txt"; no
  // parameters leave the ", comanda:" part out.
  for (const std::string& parameter : parameters) command += (command.empty() ? "" : " ") + parameter;
  server.log.WriteLog("Zorvane " + ServerVersion() + " pornit in " + server.workingFolder +
                      (command.empty() ? std::string() : ", comanda: " + command));
}

void LogServerStop(Server& server, const std::string& why) {
  server.log.WriteLog("Zorvane " + ServerVersion() + " oprit" + (why.empty() ? std::string() : ": " + why));
}

bool StopEndsWait(Server& server, const std::string& waitingFor) {
  // Without a stop request nothing is logged, so a retry loop may call this on every round.
  if (!platform::StopRequested()) return false;
  server.log.WriteLog("Oprire ceruta din afara (Ctrl-C sau semnal de oprire): asteptarea " + waitingFor +
                      " se incheie.");
  return true;
}

}  // namespace zorvane
