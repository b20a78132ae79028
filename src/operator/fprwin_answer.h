// The answer file of FprWin cash registers: each time the register removes it, a new
// one appears with the next number from "fprwincounter".
#pragma once

#include "server/server.h"

namespace zorvane {

// The counter wraps to 1 after this.
inline constexpr int kFprWinLastNumber = 99999;

// When FPRWINRASPUNS is set, FPRWINRASPUNSNUSTERGE is on and the answer file is missing
// or empty: advances the counter and writes the answer with the new number.
void FprWinAnswer(Server& server);

}  // namespace zorvane
