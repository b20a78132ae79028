#include "receipts/command_files.h"

namespace zorvane {

// The commands and queries are not served by this version: the file is taken off the
// input folder by the caller and the log says what was not done.
int RunSpecialCommand(Server& server, const std::string& path, const std::string& line) {
  server.log.WriteLog("Bon: " + path + " - comanda speciala nu este tratata in aceasta versiune: " + line);
  return 0;
}

void AnswerInformationRequest(Server& server, const std::string& path, const std::string& line) {
  server.log.WriteLog("Bon: " + path + " - cererea de informatii nu este tratata in aceasta versiune: " + line);
}

}  // namespace zorvane
