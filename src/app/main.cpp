/*
 * Runs the server on the system clock and the process's current folder, and returns RunServer's
 * exit code as the process's own.
 */
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "server/operator_interface.h"
#include "server/server.h"
#include "app/startup.h"

int main(int argc, char** argv) {
  zorvane::OperatorInterface ui;
  zorvane::Server server(platform::SystemClock(), ui, platform::CurrentFolderText());
  return zorvane::RunServer(server, platform::ProgramParameters(argc, argv));
}
