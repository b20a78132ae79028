#include "server/startup.h"

#include "platform/files.h"
#include "platform/named_mutex.h"
#include "server/configuration.h"
#include "server/message_boxes.h"
#include "server/self_update.h"

namespace zorvane {

namespace {

constexpr const char* kInstanceMutex = "ZorvaneDivarode-Quelbrin";

// Full stop, no-break space, full stop, no-break space: created empty by the journal
// export program while it works. One left behind by an export that died is removed.
constexpr const char* kExportMarker = ".\xC2\xA0.\xC2\xA0";

constexpr const char* kNoPrinterLayer = "Stratul de imprimanta nu este construit inca; serverul se opreste.";

void RemoveStaleExportMarker(Server& server) {
  const platform::Path marker = platform::PathOf(server.InWorkingFolder(kExportMarker));
  if (platform::FileSize(marker) == 0) platform::ForceDelete(marker);
}

// A status file left with its error bit set by an earlier run is cleared at once.
void ResetMedLifeStatus(Server& server) {
  const std::string& file = server.settings.MEDLIFEFILE;
  if (file.empty() || platform::FileSize(platform::PathOf(file)) <= 0) return;
  server.shownErrorState = 1;
  server.errorState = 0;
  SyncMedLifeStatus(server);
}

}  // namespace

int RunServer(Server& server, const std::vector<std::string>& parameters) {
  RemoveStaleExportMarker(server);

  // Announces a running server to other programs until the process ends; a second
  // server is not stopped by it.
  const platform::NamedMutex instance(kInstanceMutex);

  LoadConfiguration(server);
  if (UpdatePending(server)) ApplyUpdate(server);  // does not return
  ResetMedLifeStatus(server);

  // Next come the device steps: connecting to the printer, the clock check, the port
  // record for the serial link, the FprWin counter seed and the second configuration
  // load; then the action named by the command line (ParseCommandLine) or the operator
  // loop, and the release of the device object. Without the printer layer none of them
  // can run, so the server says so and ends normally.
  static_cast<void>(parameters);
  server.log.WriteLog(kNoPrinterLayer);
  return 0;
}

}  // namespace zorvane
