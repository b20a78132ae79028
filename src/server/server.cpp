/*
 * Builds the server state around the caller's clock and operator interface.
 */
#include "server/server.h"

#include <utility>

namespace zorvane {

// The log path reads the member, because the parameter is already moved from by then.
Server::Server(platform::Clock& clock, OperatorInterface& ui, std::string workingFolder)
    : clock(clock),
      ui(ui),
      workingFolder(std::move(workingFolder)),
      log(clock, this->workingFolder + "log.log"),
      folderWatches(clock) {}

}  // namespace zorvane
