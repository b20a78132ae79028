// The interactive main loop: each pass gives the windows a moment, runs the folder
// scan pass, then the timed duties (status check, closing of fully paid receipts, the
// daily cash-in, the status file, the FprWin answer, the MedLife status file and the
// Merovo end-of-day folders).
#pragma once

#include <cstdint>

#include "server/server.h"

namespace zorvane {

inline constexpr std::int64_t kStatusIntervalMs = 3000;
// The daily cash-in is made from this local hour on, once a day.
inline constexpr int kCashInHour = 9;

struct OperatorLoop {
  std::int64_t statusTimerStart = 0;   // monotonic ms of the last status check (or the start)
  std::int64_t statusFileRefresh = 0;  // monotonic ms of the last status-file write, 0 at start
  bool cashInDone = false;             // the day's cash-in after 09:00 was made
  bool quit = false;                   // set by the Exit entry of the tray menu
  bool window = false;                 // the operator's window (tray menu, log) is open
  bool serviceMenu = false;            // the service submenu was added
  bool eventHandled = false;           // this pass handled an event of the operator
  // The copy entries as the menu shows them, to follow the receipts' relabelling.
  std::string shownCopyLabel;
  bool shownCopyEnabled = false;
};

// Before the first pass: the operator's window with the tray menu, the shown error
// state set to 0 and the start-up cash-in.
void StartOperatorLoop(Server& server, OperatorLoop& loop);
// One pass of the loop, its steps in their fixed order.
void OperatorLoopPass(Server& server, OperatorLoop& loop);
// What the operator chose in the menu: the log, Exit, or a menu command.
void DispatchMenuEntry(Server& server, OperatorLoop& loop, int id);
// The Exit entry: the exit code (blanks around it and case do not matter) ends the loop
// after its pass, the service code adds the service submenu, anything else does nothing.
void ExitProcedure(Server& server, OperatorLoop& loop);
// Start and passes until the quit flag is set or a stop is requested (Ctrl-C, SIGTERM);
// the pass in which either happens is completed first.
void RunOperatorLoop(Server& server);

}  // namespace zorvane
