#include "receipts/command_files.h"

namespace zorvane {

// Special commands are not served by this version: the caller archives the file and
// the log says what was not done.
int RunSpecialCommand(Server& server, const std::string& path, const std::string& line) {
  server.log.WriteLog("Bon: " + path + " - comanda speciala nu este tratata in aceasta versiune: " + line);
  return 0;
}

}  // namespace zorvane
