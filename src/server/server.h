// The server's process-wide state in one place, owned by main and passed by
// reference. Tests build their own instances side by side.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "device/device.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "server/folder_watches.h"
#include "server/log.h"
#include "server/loop_tasks.h"
#include "server/operator_interface.h"
#include "server/settings.h"

namespace zorvane {

// Processor of one scan type: takes the full path of one ready input file and owns
// it from then on (moves, archives or deletes it).
using FileProcessor = std::function<void(const std::string& path)>;

// What the tray icon and its menu show; the operator window draws them from here.
struct TrayView {
  std::string tooltip;         // empty: the program's own
  std::string copyEntryLabel;  // the receipt-copy menu entry
  bool copyEntryEnabled = false;
};

// How a native file ended, for a caller that waits on it (the HTTP interface keeps the
// outcome of the files it queued). Told before the file's answers are written, so a
// server killed in between tells it again at its next start (the print journal keeps
// the answers due).
struct NativeOutcome {
  std::string inputPath;  // the file as it was in SERVERDIR
  bool failed = false;
  std::string errorText;  // why, when failed
  std::string zFolder;
  std::int64_t counter = 0;      // the printer's journal counter
  std::int64_t number = 0;       // the printer's current receipt number
  std::int64_t totalCents = -1;  // what the receipt came to on the printer; -1 when not known
};

struct Server {
  Server(platform::Clock& clock, OperatorInterface& ui, std::string workingFolder);

  platform::Clock& clock;
  OperatorInterface& ui;
  std::string workingFolder;  // ends with the separator; every relative name is taken from it
  Settings settings;
  Log log;
  Device device;

  int errorState = 0;       // 1 while a message box reported an error in this pass
  int shownErrorState = 0;  // the value last written to the MedLife status file

  TrayView tray;
  // The last device error of a receipt line, or the result of the last special command.
  int lastErrorCode = 0;

  // Native files whose receipt the printer opened and the server annulled after a
  // device error, with how often: a file that keeps failing gives up instead of
  // spending paper in a loop.
  std::map<std::string, int> annulledTries;
  std::map<int, FileProcessor> processors;  // by scan type; a type without one leaves its files alone
  FolderWatches folderWatches;              // which input folders a scan pass lists

  // Display and note files shown or printed whose archive copy has not succeeded yet:
  // path → MD5 of the content (receipts/archive_wait.h), read once from the working folder.
  std::map<std::string, std::string> waitingArchives;
  bool waitingArchivesLoaded = false;

  // Converter inputs left for a later pass (their native file of the same name still
  // waits to be printed, an unfinished hand-over): each is logged once while it waits.
  std::set<std::string> convertersWaiting;
  // Merovo end-of-day files whose move failed (path → what the file was then and when):
  // each is tried again once it changes or after a while, not in every pass.
  struct UnmovedFile {
    std::int64_t writeNs = 0;
    std::int64_t size = 0;
    std::int64_t failedAtMs = 0;
  };
  std::map<std::string, UnmovedFile> merovoUnmoved;
  // The staging folder of conversions last found without a conversion in it: only this
  // server makes one there, so it is not looked for again in every pass (a file that is
  // not there costs Wine a search of the whole folder).
  std::string noConversionIn;

  // Told how every native file ended (see NativeOutcome); empty: nobody asks.
  std::function<void(const NativeOutcome&)> nativeOutcome;
  // Work of other threads for the operator loop.
  LoopTasks loopTasks;

  // Full path text of a file in the working folder; an absolute path text stays as it is.
  std::string InWorkingFolder(const std::string& name) const {
    return platform::IsAbsolutePathText(name) ? name : workingFolder + name;
  }
};

}  // namespace zorvane
