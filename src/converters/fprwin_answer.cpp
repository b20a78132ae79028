/*
 * Builds and writes the answer file of FprWin registers. The text is first written whole to a
 * staging file beside the answer after a 250 ms pause. With Kept, a copy of it then overwrites the
 * answer. Otherwise a second pause precedes ReplaceAnswer, which puts the staged file in place.
 * Each failure is logged and returns false.
 */
#include "converters/fprwin_answer.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "receipts/answers.h"
#include "server/text.h"

namespace zorvane {

namespace {

// The pauses give a register that polls the answer time to see each state.
constexpr int kPauseMs = 250;

}  // namespace

std::string FprWinAnswerText(std::int64_t number) {
  std::string text("[check]\r\nnumber=");
  return text.append(ZeroPadded(number, 5)).append("\r\n");
}

bool WriteFprWinAnswer(Server& server, const std::string& answer, const std::string& text, FprWinStaging staging) {
  server.clock.SleepMs(kPauseMs);
  const platform::Path staged = platform::PathOf(answer + ".fprwinraspuns");
  if (!platform::WriteWholeFile(staged, text)) {
    server.log.WriteLog("Raspunsul FprWin " + answer + ".fprwinraspuns nu poate fi scris");
    return false;
  }
  if (staging == FprWinStaging::Kept) {
    if (platform::CopyFileTo(staged, platform::PathOf(answer), true)) return true;
    server.log.WriteLog("Raspunsul FprWin " + answer + " nu poate fi scris");
    return false;
  }
  server.clock.SleepMs(kPauseMs);
  return ReplaceAnswer(server, staged, answer);
}

}  // namespace zorvane
