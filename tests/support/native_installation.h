// A server installation in a test folder that prints native receipt files from its
// input folder "Bonuri" on the virtual printer, with both answer files switched on,
// and what end-to-end tests look at afterwards: the archive, the answers and the
// printer's electronic journal.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/test_folder.h"

namespace testing_support {

class NativeInstallation {
 public:
  // Where the printer starts: its Z reports, journal counter and receipt number.
  struct PrinterStart {
    int zReports = 1;
    int counter = 0;
    int receiptNumber = 0;
  };

  // Writes the configuration and the folders, and gives the printer at least one Z
  // report behind it, so the archive's Z folder is known at once ("Z0002" by default;
  // a printer that never made one has every start wait for its counter).
  explicit NativeInstallation(const TestFolder& folder);
  NativeInstallation(const TestFolder& folder, PrinterStart printer);

  static constexpr const char* kZFolder = "Z0002";
  // The archive's Z folder of this installation's printer: "Z" and its next Z number.
  const std::string& ZFolder() const { return zFolder_; }

  // Writes a receipt file (lines ended by CR LF) into the input folder.
  void WriteReceipt(const std::string& name, const std::vector<std::string>& lines) const;
  // "zorvane.dat Bonuri/<name> 0": prints the file and ends; the exit code.
  int PrintFile(const std::string& name) const;
  // Full path of a file in the archive (current Z period): kind is "done", "error" or "bad".
  std::string ArchivePath(const std::string& kind, const std::string& name) const;
  // Names of the files archived under kind for the current Z period.
  std::vector<std::string> Archived(const std::string& kind) const;
  // Names of the files (not folders) left in the input folder.
  std::vector<std::string> FilesLeft() const;
  // A record beside the input folder: of the receipt on the printer, or of a rejected
  // file whose answers are due.
  bool PrintRecordLeft() const;
  // The printer's electronic journal as JSON, one document a line.
  std::string Journal() const;

 private:
  const TestFolder& folder_;
  std::string zFolder_;
};

// The documents of kind ("fiscal", "annulled", ...) of a JSON journal, one text each.
std::vector<std::string> JournalDocuments(const std::string& journal, const std::string& kind);

// Runs a program and ends it hard after the given time if it still runs (SIGKILL on
// Linux; on Windows TerminateProcess through taskkill on a copy with a name of its own,
// kept in the working folder). Returns once the program is gone.
void RunAndKillAfter(const std::string& program, const std::vector<std::string>& parameters,
                     const std::string& workingFolder, int milliseconds);

// The server started without parameters (its operator loop) in a folder, on a thread
// of the test that waits for it. End() ends it from outside: with SIGTERM on Linux (a
// clean stop; SIGKILL when it is still there kStopBoundMs later), with TerminateProcess
// on Windows (taskkill on a copy with a name of its own); it returns the server's exit
// code once it is gone.
class BackgroundServer {
 public:
  explicit BackgroundServer(const TestFolder& folder);
  ~BackgroundServer();
  BackgroundServer(const BackgroundServer&) = delete;
  BackgroundServer& operator=(const BackgroundServer&) = delete;

  int End();
  // Ends it hard at once, as a power cut would (SIGKILL on Linux); its exit code.
  int Kill();
  // True once the server ended by itself (its Exit), waiting up to milliseconds.
  bool EndsWithin(int milliseconds);
  // The image file name of the running copy on Windows ("server-<ms>.exe"), empty on Linux.
  const std::string& ImageName() const { return copyName_; }

  static constexpr int kStopBoundMs = 15000;

 private:
  int Stop(const char* signal);

  const TestFolder& folder_;
  std::string copyName_;  // Windows
  int exitCode_ = -1;
  std::atomic<bool> ended_{false};
  std::thread waiter_;
};

}  // namespace testing_support
