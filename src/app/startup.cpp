#include "app/startup.h"

#include <memory>

#include "app/command_line.h"
#include "converters/conversion_handover.h"
#include "converters/datecs.h"
#include "converters/fiscal_net.h"
#include "converters/fiscal_wire.h"
#include "converters/fixed_position.h"
#include "converters/rompos.h"
#include "device/connection.h"
#include "device/device_clock.h"
#include "device/receipt_operations.h"
#include "device/reports.h"
#include "device/status.h"
#include "http/http_interface.h"
#include "operator/operator_loop.h"
#include "platform/files.h"
#include "platform/named_mutex.h"
#include "platform/paths.h"
#include "platform/stop_request.h"
#include "receipts/copy_entries.h"
#include "receipts/display_file.h"
#include "receipts/native_file.h"
#include "receipts/note_file.h"
#include "receipts/print_journal.h"
#include "server/configuration.h"
#include "server/export_marker.h"
#include "server/folder_scan.h"
#include "server/lifecycle.h"
#include "server/message_boxes.h"
#include "server/self_update.h"

namespace zorvane {

namespace {

constexpr const char* kInstanceMutex = "ZorvaneDivarode-Quelbrin";

// An export marker left behind by an export program that died is removed.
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

// The FprWin answers continue the printer's receipt numbers; an existing counter is
// never touched.
void SeedFprWinCounter(Server& server) {
  const platform::Path counter = platform::PathOf(server.InWorkingFolder("fprwincounter"));
  if (platform::FileSize(counter) > 0) return;
  std::int64_t next = GetBonNumber(server) + 1;
  if (next > 99999) next = 1;
  platform::WriteWholeFile(counter, std::to_string(next) + "\r\n");  // a failure is not reported
}

void RunCommandLineAction(Server& server, const CommandLine& command) {
  switch (command.action) {
    case CommandAction::Diagnostic:
      Diagnostic(server);
      break;
    case CommandAction::DailyReportZ:
      DailyReportZ(server);
      break;
    case CommandAction::DailyReportX:
      DailyReportX(server);
      break;
    case CommandAction::ReceiptCopy:
      ReportEJ2(server, command.number);  // 0 (or no number) copies the last receipt
      break;
    case CommandAction::NativeFile: {
      ProcessNativeFile(server, server.InWorkingFolder(platform::NativeSeparators(command.file)), command.number);
      break;
    }
    case CommandAction::Interactive:
      if (server.settings.DIAGNOSTIC == 1 || server.settings.DIAGNOSTIC == 3) Diagnostic(server);
      RelabelCopyEntries(server, kCopyEntryAtStart);
      RunOperatorLoop(server);
      break;
  }
}

void Shutdown(Server& server) {
  if (server.device.object) ReleaseObject(server.device.object);
  LogServerStop(server);
}

}  // namespace

int RunServer(Server& server, const std::vector<std::string>& parameters) {
  // From here on Ctrl-C or SIGTERM only asks for a stop: the action or the file in hand
  // is finished first, and a wait for the printer or the operator ends.
  platform::WatchStopRequests();
  LogServerStart(server, parameters);
  RemoveStaleExportMarker(server);

  // Announces a running server to other programs until the process ends; a second
  // server is not stopped by it.
  const platform::NamedMutex instance(kInstanceMutex);

  LoadConfiguration(server);
  if (UpdatePending(server)) ApplyUpdate(server);  // does not return
  ResetMedLifeStatus(server);

  if (!ConnectDevice(server)) {
    Shutdown(server);
    return 0;
  }
  CheckDeviceClock(server);
  server.device.portName = "COM" + std::to_string(server.settings.COM);
  server.device.baudRate = server.settings.PORT;
  SeedFprWinCounter(server);
  // COM and PORT found by the connection stay unless the file names them.
  LoadConfiguration(server);

  server.processors[ScanNative] = [&server](const std::string& path) {
    ProcessNativeFile(server, path, server.settings.PRINTTYPE);
  };
  server.processors[ScanDisplay] = [&server](const std::string& path) { ShowDisplayFile(server, path); };
  server.processors[ScanNote] = [&server](const std::string& path) { PrintNoteFile(server, path); };
  server.processors[ScanTremol] = [&server](const std::string& path) { ConvertFixedFile(server, path, 1); };
  server.processors[ScanFprWin] = [&server](const std::string& path) { ConvertFixedFile(server, path, 5); };
  server.processors[ScanDatecs] = [&server](const std::string& path) { ConvertDatecsFile(server, path); };
  server.processors[ScanFiscalWire] = [&server](const std::string& path) { ConvertFiscalWireFile(server, path); };
  server.processors[ScanFiscalNet] = [&server](const std::string& path) { ConvertFiscalNetFile(server, path); };
  server.processors[ScanRompos] = [&server](const std::string& path) { ConvertRomposFile(server, path); };
  // The HTTP interface's keys hear of every outcome from here on, the settled ones too.
  const CommandLine command = ParseCommandLine(parameters);
  std::unique_ptr<HttpInterface> http;
  if (command.action == CommandAction::Interactive) http = OpenHttpInterface(server);
  // A receipt the printer closed just before the server died is archived, not printed again.
  SettlePrintJournal(server);
  // A conversion the server died in is finished before any scan: its receipt queued once.
  FinishPendingConversion(server);
  if (http && !http->Start()) http.reset();

  RunCommandLineAction(server, command);
  http.reset();  // no request waits on a loop that has ended
  Shutdown(server);
  return 0;
}

}  // namespace zorvane
