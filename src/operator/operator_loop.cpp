#include "operator/operator_loop.h"

#include <algorithm>

#include "converters/conversion_handover.h"
#include "device/number_format.h"
#include "device/receipt_operations.h"
#include "device/reports.h"
#include "device/status.h"
#include "operator/fprwin_answer.h"
#include "operator/menu_commands.h"
#include "operator/merovo_folders.h"
#include "operator/tray_menu.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/stop_request.h"
#include "server/export_marker.h"
#include "server/folder_scan.h"
#include "server/lifecycle.h"
#include "server/message_boxes.h"
#include "server/text.h"

namespace zorvane {

namespace {

constexpr const char* kExportTooltip = "Zorvane\n-Export XML-\n-Rog Asteptati-";

// Puts SUMESERVICI into the drawer when the printer has no cash for the day yet.
// Returns true when it did.
bool CashIn(Server& server) {
  const double amount = server.settings.SUMESERVICI;
  if (!(amount > 0)) return false;  // asked first: without it the printer is not bothered
  if (Cents(GetDailyOfficialIncomes(server)) != 0) return false;
  OfficialSumsEx(server, 1, 0, amount, "");
  return true;
}

// While the journal export program works it keeps an empty marker file; the server
// must not print meanwhile. The wait ends early only on a request to stop the server.
void WaitForExport(Server& server) {
  const platform::Path marker = platform::PathOf(server.InWorkingFolder(kExportMarker));
  if (platform::FileSize(marker) != 0) return;
  server.tray.tooltip = kExportTooltip;
  server.ui.SetTooltip(server.tray.tooltip);
  server.log.WriteLog("Export XML in curs (marcajul exista si este gol): procesarea asteapta.");
  while (platform::FileSize(marker) == 0 && !platform::StopRequested()) server.clock.SleepMs(250);
  server.tray.tooltip.clear();
  server.ui.SetTooltip(server.tray.tooltip);
  server.log.WriteLog("Asteptarea exportului XML s-a incheiat.");
}

// A receipt left open with its payment begun but nothing more to pay is closed.
void CloseFullyPaidReceipt(Server& server) {
  if (ReceiptState(server) < 1) return;
  if (FormatDecimal(CalcIntermediateSum2Read(server, 0, 0, 0), 2) == "0.00") Terminatebon(server, 1);
}

void StatusDuties(Server& server, OperatorLoop& loop) {
  if (server.clock.MonotonicMs() - loop.statusTimerStart <= kStatusIntervalMs) return;
  StatusMessage(server, StatusFlags(StatusBytes(server)));
  loop.statusTimerStart = server.clock.MonotonicMs();
  CloseFullyPaidReceipt(server);
  // The flag starts every night at 0, so the cash-in happens at most once after 09:00.
  if (server.clock.Now().hour >= kCashInHour) {
    if (!loop.cashInDone && CashIn(server)) loop.cashInDone = true;
  } else {
    loop.cashInDone = false;
  }
}

void StatusFileDuty(Server& server, OperatorLoop& loop) {
  const int interval = server.settings.STATUSTIME;
  if (interval <= 0) return;
  const std::int64_t now = server.clock.MonotonicMs();
  if (now - loop.statusFileRefresh <= interval) return;
  loop.statusFileRefresh = now;
  StatusFileCheck(server);
}

// How long until a timed duty of the loop is due; 0 when one is.
std::int64_t MsUntilDutiesDue(Server& server, const OperatorLoop& loop) {
  const std::int64_t now = server.clock.MonotonicMs();
  std::int64_t until = loop.statusTimerStart + kStatusIntervalMs + 1 - now;
  const int interval = server.settings.STATUSTIME;
  if (interval > 0) until = std::min<std::int64_t>(until, loop.statusFileRefresh + interval + 1 - now);
  return until > 0 ? until : 0;
}

// The copy entries follow what the receipts made of them.
void ShowCopyEntries(Server& server, OperatorLoop& loop) {
  if (!loop.window) return;
  if (server.tray.copyEntryLabel == loop.shownCopyLabel && server.tray.copyEntryEnabled == loop.shownCopyEnabled)
    return;
  loop.shownCopyLabel = server.tray.copyEntryLabel;
  loop.shownCopyEnabled = server.tray.copyEntryEnabled;
  server.ui.SetMenuEntry(kMenuCopyLast, loop.shownCopyLabel, loop.shownCopyEnabled);
  server.ui.SetMenuEntry(kMenuCopyRange, "Copie Bon nr: ....", loop.shownCopyEnabled);
}

void OpenOperatorWindow(Server& server, OperatorLoop& loop) {
  platform::OperatorWindowSetup setup;
  setup.logFile = server.log.path();
  setup.trayIcon = !server.settings.NOTRAY;
  setup.menu = TrayMenu(TrayMenuOptionsOf(server));
  loop.window = server.ui.OpenWindow(setup);
  ShowCopyEntries(server, loop);
}

void DispatchEvent(Server& server, OperatorLoop& loop) {
  // Without a window what came is still taken from the queue, or the idle wait that
  // wakes on it would not wait again.
  const platform::OperatorEvent event = server.ui.NextEvent(0);
  loop.eventHandled = loop.window && event.kind != platform::OperatorEvent::Kind::None;
  if (!loop.eventHandled) return;
  switch (event.kind) {
    case platform::OperatorEvent::Kind::Command:
      DispatchMenuEntry(server, loop, event.id);
      break;
    case platform::OperatorEvent::Kind::EndSession:
      server.log.WriteLog("Windows se inchide: bucla operatorului se incheie dupa trecerea in curs.");
      loop.quit = true;
      break;
    case platform::OperatorEvent::Kind::None:
      break;
  }
}

}  // namespace

void DispatchMenuEntry(Server& server, OperatorLoop& loop, int id) {
  if (id == kMenuLog) {
    server.ui.ToggleLog();
  } else if (id == kMenuExit) {
    ExitProcedure(server, loop);
  } else {
    RunMenuCommand(server, id);
  }
}

void ExitProcedure(Server& server, OperatorLoop& loop) {
  const std::string answer = Upper(Trim(ExitCodePrompt(server)));
  if (answer == kExitCode) {
    server.log.WriteLog("Iesire din meniu cu codul de iesire.");
    loop.quit = true;
  } else if (answer == ServiceMenuCode(server) && !loop.serviceMenu) {
    loop.serviceMenu = true;
    server.ui.AppendMenuEntry(ServiceMenu());
  }
}

void StartOperatorLoop(Server& server, OperatorLoop& loop) {
  OpenOperatorWindow(server, loop);
  loop.statusTimerStart = server.clock.MonotonicMs();
  loop.statusFileRefresh = 0;
  // A box of the start-up may have set the MedLife bit: the first pass starts from a
  // quiet state written to the file, or the bit would stay set until the next box.
  server.errorState = 0;
  if (server.shownErrorState != 0) {
    server.shownErrorState = 0;
    WriteMedLifeStatus(server, server.settings.MEDLIFEFILE);
  }
  CashIn(server);  // the flag stays 0: a start after 09:00 may still see the 09:00 rule once
}

void OperatorLoopPass(Server& server, OperatorLoop& loop) {
  server.errorState = 0;
  // The window event wait (the idle wait before the pass woke on any event already)
  // and the pause after it, then the event that came.
  server.clock.SleepMs(1);
  server.clock.SleepMs(2);
  DispatchEvent(server, loop);
  // What the HTTP interface asked of the printer (its status) is read between two scans.
  server.loopTasks.RunPending(server);
  server.clock.SleepMs(1);
  FolderScanPass(server);
  ShowCopyEntries(server, loop);
  // A conversion whose command files wait for its receipt goes on once that is printed.
  FinishPendingConversion(server);
  WaitForExport(server);
  StatusDuties(server, loop);
  StatusFileDuty(server, loop);
  FprWinAnswer(server);
  SyncMedLifeStatus(server);
  MerovoDayEndFolders(server);
}

void RunOperatorLoop(Server& server) {
  platform::WatchStopRequests();
  OperatorLoop loop;
  StartOperatorLoop(server, loop);
  server.folderWatches.WakeOn(server.workingFolder);
  for (;;) {
    OperatorLoopPass(server, loop);
    if (loop.quit) return;
    if (platform::StopRequested()) {
      server.log.WriteLog("Oprire ceruta din afara (Ctrl-C sau semnal de oprire): bucla operatorului se incheie.");
      return;
    }
    // A pass that found nothing to do: the next one starts when a folder tells of a
    // change, the operator acts, or a listing or a timed duty is due. After a menu
    // event the next pass comes at once: another event may be waiting already.
    if (loop.eventHandled) continue;
    const auto idle = std::min<std::int64_t>(server.folderWatches.IdleMs(), MsUntilDutiesDue(server, loop));
    if (idle > 0) server.folderWatches.WaitForNews(static_cast<int>(idle));
  }
}

}  // namespace zorvane
