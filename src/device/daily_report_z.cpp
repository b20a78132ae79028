// DailyReportZ: the daily Z report and what the end of the day asks besides it.
#include "device/connection.h"
#include "device/pos_day.h"
#include "device/receipt_operations.h"
#include "device/reports.h"
#include "device/status.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace zorvane {

std::string ReportTextFolder(const Server& server) {
  std::string folder = server.InWorkingFolder(platform::NativeSeparators(server.settings.RAPOARTETXT));
  if (folder.empty() || folder.back() != platform::PathSeparator()) folder += platform::PathSeparator();
  if (!platform::IsDirectory(platform::PathOf(folder))) platform::MakeDirectory(platform::PathOf(folder));
  return folder;
}

int DailyReportZ(Server& server) {
  if (!server.device.object) return 0;
  const Settings& settings = server.settings;
  if (server.device.fiscalized && (settings.DIAGNOSTIC == 2 || settings.DIAGNOSTIC == 3)) Diagnostic(server);

  if (!settings.TAVRO.empty()) {
    const platform::Path database =
        platform::PathOf(server.InWorkingFolder(platform::NativeSeparators(settings.TAVRO)));
    if (platform::FileExists(database) && !platform::IsDirectory(database)) ClosePosDay(server, settings.TAVRO);
  }

  // The drawer is emptied before the report, so the report shows it.
  const double cash = GetDailyOfficialIncomes(server);
  if (cash > 0 && settings.SUMESERVICI != 0) OfficialSumsEx(server, 1, 0, -cash, "");

  // The printer gets time to finish the cash-out before the report, and to print it after.
  server.clock.SleepMs(2000);
  SendCommandDirect(server, "|Z");
  server.device.noZReportYet = false;  // the counter counts this report once the printer is done
  server.clock.SleepMs(3000);

  if (server.device.fiscalized) {
    const std::string label = ZFolderName(server);
    const std::string folder = ReportTextFolder(server);
    // The last journal document is the Z report just printed.
    SaveJournalDocument(server, 0, folder + label + ".txt");
  }
  return 0;
}

}  // namespace zorvane
