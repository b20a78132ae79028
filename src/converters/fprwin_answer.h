// The answer file of FprWin cash registers (FPRWINRASPUNS): "[check]" and "number=" with
// a receipt number in five digits. The converter writes it around every conversion, the
// operator loop each time the register has removed it.
#pragma once

#include <cstdint>
#include <string>

#include "server/server.h"

namespace zorvane {

// "[check]" and "number=" + number in five digits, each line ended by CR LF.
std::string FprWinAnswerText(std::int64_t number);

// How the staged answer is put in place.
enum class FprWinStaging {
  Renamed,  // renamed over the answer 250 ms after it was written
  Kept,     // copied over the answer at once; the staging file stays
};

// After a pause of 250 ms, text is written whole to answer + ".fprwinraspuns" and then
// put in place, so the register never reads half an answer. False (logged) when it
// could not be written or put in place.
bool WriteFprWinAnswer(Server& server, const std::string& answer, const std::string& text, FprWinStaging staging);

}  // namespace zorvane
