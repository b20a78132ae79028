/*
 * Drives the real server and printer programs from tests. NativeInstallation writes a minimal
 * configuration, makes the input and answer folders and resets the virtual printer through its
 * tool. It derives the archive's Z folder from the Z count it gave the printer, and its other
 * methods write receipts, run the server once on a file and inspect what it left. RunAndKillAfter
 * and BackgroundServer start programs that the test ends from outside: with timeout and kill on
 * Linux, and with taskkill on a uniquely named copy on Windows. Every wait is bounded by WaitFor.
 */
#include "support/native_installation.h"

#include <string_view>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "support/fresh_installation.h"
#include "support/programs.h"

namespace testing_support {

namespace {

std::string Separator() { return std::string(1, platform::PathSeparator()); }

}  // namespace

NativeInstallation::NativeInstallation(const TestFolder& folder) : NativeInstallation(folder, PrinterStart{}) {}

NativeInstallation::NativeInstallation(const TestFolder& folder, PrinterStart printer) : folder_(folder) {
  // No message boxes: they are logged and the server goes on at once.
  folder_.Write("Zorvane.ini", CrLfLines({"ServerDir=Bonuri", "ServerRaspuns=raspuns.txt", "MsgTimeout=-1",
                                          "RaspunsFolder=Raspuns", "RaspunsFileType=txt"}));
  platform::MakeDirectory(platform::PathOf(folder_ / "Bonuri"));
  platform::MakeDirectory(platform::PathOf(folder_ / "Raspuns"));
  // PrinterTool works on the printer kept under the test folder, so each installation's printer
  // starts from exactly these counters.
  PrinterTool(folder_.text(),
              {"reset", "--z", std::to_string(printer.zReports), "--counter", std::to_string(printer.counter),
               "--receipt-number", std::to_string(printer.receiptNumber)});
  const std::string next = std::to_string(printer.zReports + 1);
  // The folder name is "Z" plus the next Z number, zero-padded to four digits. With the default of
  // one report, next is "2" and the folder is "Z0002"; a next number of 12345 is left unpadded.
  zFolder_.assign(1, 'Z').append(next.size() < 4 ? 4 - next.size() : 0, '0').append(next);
}

void NativeInstallation::WriteReceipt(const std::string& name, const std::vector<std::string>& lines) const {
  folder_.Write("Bonuri" + Separator() + name, CrLfLines(lines));
}

int NativeInstallation::PrintFile(const std::string& name) const {
  // The file is named relative to the test folder, which is the server's working folder. The call
  // blocks until the server ends and returns its exit code.
  return RunAndWait(ProgramPath("zorvane.dat"), {"Bonuri" + Separator() + name, "0"}, folder_.text());
}

std::string NativeInstallation::ArchivePath(const std::string& kind, const std::string& name) const {
  return folder_ / ("Bonuri" + Separator() + kind + Separator() + zFolder_ + Separator() + name);
}

std::vector<std::string> NativeInstallation::Archived(const std::string& kind) const {
  return NamesIn(folder_ / ("Bonuri" + Separator() + kind + Separator() + zFolder_));
}

std::vector<std::string> NativeInstallation::FilesLeft() const {
  std::vector<platform::DirEntry> entries;
  // Entries that are directories, such as the archive kinds under the input folder, are skipped
  // below, so only unprocessed files are listed.
  platform::ListDirectory(platform::PathOf(folder_ / "Bonuri"), "*", entries);
  std::vector<std::string> files;
  for (const platform::DirEntry& entry : entries)
    if (!entry.isDirectory) files.push_back(entry.name);
  return files;
}

bool NativeInstallation::PrintRecordLeft() const {
  return folder_.Exists("Bonuri.tiparire") || folder_.Exists("Bonuri.tiparire.respins");
}

std::string NativeInstallation::Journal() const { return PrinterTool(folder_.text(), {"journal", "--json"}); }

std::vector<std::string> JournalDocuments(const std::string& journal, const std::string& kind) {
  std::vector<std::string> documents;
  // A document is any line containing this exact prefix, so the match needs kind written first and
  // number second, with no spaces. The closing quote in the marker keeps "fiscal" from matching a
  // longer kind.
  const std::string marker = "{\"kind\":\"" + kind + "\",\"number\":";
  std::size_t start = 0;
  while (start < journal.size()) {
    std::size_t end = journal.find('\n', start);
    if (end == std::string::npos) end = journal.size();
    const std::string_view line(journal.data() + start, end - start);
    // The line is copied without its newline; a last line that has no newline is still read.
    if (line.find(marker) != std::string_view::npos) documents.emplace_back(line);
    start = end + 1;
  }
  return documents;
}

void RunAndKillAfter(const std::string& program, const std::vector<std::string>& parameters,
                     const std::string& workingFolder, int milliseconds) {
  if (!OnWindows()) {
    // timeout takes seconds and sends SIGKILL when they run out: 2500 ms becomes "2.500000s".
    std::vector<std::string> timed = {"-s", "KILL", std::to_string(milliseconds / 1000.0) + "s", program};
    timed.insert(timed.end(), parameters.begin(), parameters.end());
    RunAndWait("timeout", timed, workingFolder);
    return;
  }
  // taskkill finds the program by its image name: one nobody else runs.
  const std::string name = "killed-" + std::to_string(platform::SystemClock().MonotonicMs()) + ".exe";
  const std::string copy = workingFolder + name;
  // If the copy cannot be made, nothing is run.
  if (!platform::CopyFileTo(platform::PathOf(program), platform::PathOf(copy), true)) return;
  platform::StartOptions background;
  background.hidden = true;
  background.workingFolder = workingFolder;
  if (platform::StartProgram(copy, QuoteParameters(parameters), background)) {
    platform::SystemClock().SleepMs(milliseconds);
    // taskkill fails once no process of that name is left.
    WaitFor([&] { return RunAndWait("taskkill", {"/F", "/IM", name}, workingFolder) != 0; }, 10000);
  }
  // Deleting the copy can fail while the ended process still holds the file, so the delete is
  // retried for up to 5 seconds.
  WaitFor([&] { return platform::ForceDelete(platform::PathOf(copy)); }, 5000);
}

BackgroundServer::BackgroundServer(const TestFolder& folder) : folder_(folder) {
  const std::string program = ProgramPath("zorvane.dat");
  if (OnWindows()) {
    copyName_ = "server-" + std::to_string(platform::SystemClock().MonotonicMs()) + ".exe";
    CopyProgram("zorvane.dat", folder_.text(), copyName_);
    // The waiter thread blocks in RunAndWait, and ended_ is set only after the exit code is
    // stored.
    waiter_ = std::thread([this] {
      exitCode_ = RunAndWait(folder_ / copyName_, {}, folder_.text());
      ended_ = true;
    });
  } else {
    // The shell notes the server's process id and becomes the server.
    waiter_ = std::thread([this, program] {
      // $0 is the program path given after the script, so exec replaces the shell with the server
      // under the process id just written to server.pid.
      exitCode_ = RunAndWait("sh", {"-c", "echo $$ > server.pid && exec \"$0\"", program}, folder_.text());
      ended_ = true;
    });
  }
}

BackgroundServer::~BackgroundServer() {
  // A server the test never ended is ended here, so the thread is joined before it is destroyed.
  if (waiter_.joinable()) End();
}

bool BackgroundServer::EndsWithin(int milliseconds) {
  return WaitFor([&] { return ended_.load(); }, milliseconds);
}

int BackgroundServer::End() { return Stop("-TERM"); }

int BackgroundServer::Kill() { return Stop("-KILL"); }

int BackgroundServer::Stop(const char* signal) {
  if (OnWindows()) {
    WaitFor([&] { return RunAndWait("taskkill", {"/F", "/IM", copyName_}, folder_.text()) != 0; }, 10000);
  } else {
    std::string pid;
    WaitFor(
        [&] {
          pid = folder_.Read("server.pid");
          // The newline that echo writes marks a complete file, so a partly written id is not
          // taken.
          return !pid.empty() && pid.back() == '\n';
        },
        10000);
    // Keeps the id without its newline. If no id appeared within the wait, no signal is sent.
    pid = pid.substr(0, pid.find('\n'));
    if (!pid.empty()) RunAndWait("kill", {signal, pid}, folder_.text());
    // A server that does not stop fails its test instead of holding it for ever.
    if (!pid.empty() && !WaitFor([&] { return ended_.load(); }, kStopBoundMs))
      RunAndWait("kill", {"-KILL", pid}, folder_.text());
  }
  // Joining waits until RunAndWait has returned, so exitCode_ is final when it is read.
  waiter_.join();
  return exitCode_;
}

}  // namespace testing_support
