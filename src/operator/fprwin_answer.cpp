#include "operator/fprwin_answer.h"

#include <string>

#include "converters/fprwin_answer.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "server/text.h"

namespace zorvane {

namespace {

// The last number handed out; a counter that is missing or cannot be read counts as 0.
int LastFprWinNumber(const Server& server) {
  std::string bytes;
  if (!platform::ReadWholeFile(platform::PathOf(server.InWorkingFolder("fprwincounter")), bytes)) return 0;
  return IntegerValue(bytes.substr(0, bytes.find_first_of("\r\n")));
}

}  // namespace

void FprWinAnswer(Server& server) {
  const Settings& settings = server.settings;
  if (settings.FPRWINRASPUNS.empty() || !settings.FPRWINRASPUNSNUSTERGE) return;
  const std::string answer = server.InWorkingFolder(settings.FPRWINRASPUNS);
  if (platform::FileSize(platform::PathOf(answer)) > 0) return;  // the register has not taken it yet

  const int last = LastFprWinNumber(server);
  const int number = last >= 0 && last < kFprWinLastNumber ? last + 1 : 1;
  // Digits only, no line end: the register reads the counter as it stands.
  platform::WriteWholeFile(platform::PathOf(server.InWorkingFolder("fprwincounter")), std::to_string(number));
  // The staging copy stays beside the answer, as registers have always found it.
  WriteFprWinAnswer(server, answer, FprWinAnswerText(number), FprWinStaging::Kept);
  server.clock.SleepMs(settings.FPRWINWAIT);
}

}  // namespace zorvane
