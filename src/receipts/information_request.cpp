#include "receipts/command_files.h"

namespace zorvane {

// Information requests are not served by this version: the caller deletes the file
// and the log says what was not done.
void AnswerInformationRequest(Server& server, const std::string& path, const std::string& line) {
  server.log.WriteLog("Bon: " + path + " - cererea de informatii nu este tratata in aceasta versiune: " + line);
}

}  // namespace zorvane
