#include "server/message_boxes.h"

#include <cstdint>
#include <cstdio>

#include "platform/files.h"
#include "server/lifecycle.h"
#include "server/text.h"

namespace zorvane {

namespace {

// The log keeps one line per box: line breaks of the text become ".".
std::string OnOneLine(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = '.';
  return text;
}

int ShowMessage(Server& server, platform::BoxKind kind, const std::string& title, const std::string& text,
                int timeoutMs, int exitOption) {
  // The MedLife reader must see the error bit before the operator sees the box.
  server.errorState = 1;
  if (server.settings.medLifeMode) SyncMedLifeStatus(server);

  int result = 0;
  if (timeoutMs >= 0) {
    platform::BoxRequest request;
    request.kind = kind;
    request.title = title;
    request.text = text;
    request.timeoutMs = timeoutMs;
    request.exitOption = exitOption == 1;
    result = server.ui.ShowBox(request, server.clock);
  }
  server.log.WriteLog("MessageBox: " + title + " / " + OnOneLine(text) + " Result:" + std::to_string(result));

  if (exitOption == 1 && result == 9) {
    // The right code ends the server on the spot: no shutdown, the device object stays as it is.
    if (ExitCodePrompt(server) == kExitCode) {
      LogServerStop(server, "codul de iesire");
      server.ui.EndProcessNow(0);
    }
    result = 0;
  }
  return result;
}

// The status file belongs to the other program: a folder of that name, or nothing, is no file to update.
bool MedLifeFileExists(const platform::Path& file) {
  return platform::FileExists(file) && !platform::IsDirectory(file);
}

// Waits for a file operation that fails while another program holds the MedLife file.
// The reader of that file is expected to let go, so the wait has no bound but a stop
// request; one log line tells what the server waits for.
template <typename Operation>
bool RetryOnMedLifeFile(Server& server, const std::string& path, Operation operation) {
  bool logged = false;
  while (!operation()) {
    if (!MedLifeFileExists(platform::PathOf(path))) return false;  // gone meanwhile: nothing to update
    if (StopEndsWait(server, "fisierului MedLife")) return false;
    if (!logged) {
      server.log.WriteLog("MedLife: astept eliberarea fisierului " + path);
      logged = true;
    }
    server.clock.SleepMs(2);
  }
  return true;
}

}  // namespace

int ShowTimedMessage(Server& server, const std::string& title, const std::string& text, int timeoutMs, int exitOption) {
  return ShowMessage(server, platform::BoxKind::Timed, title, text, timeoutMs, exitOption);
}

int ShowRetryMessage(Server& server, const std::string& title, const std::string& text, int timeoutMs, int exitOption) {
  return ShowMessage(server, platform::BoxKind::Retry, title, text, timeoutMs, exitOption);
}

std::string ExitCodePrompt(Server& server) { return server.ui.AskPassword("Exit - " + InstallationIdentifier(server)); }

// "ZV-" and four upper-case hex digits of a 32-bit FNV-1a hash of the working folder
// path text: short, the same on every start of one installation, and different for
// two installations on the same computer.
std::string InstallationIdentifier(const Server& server) {
  const std::uint32_t hash = Fnv1a(server.workingFolder);
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>((hash ^ (hash >> 16)) & 0xFFFFu));
  return std::string("ZV-") + digits;
}

void WriteMedLifeStatus(Server& server, const std::string& path) {
  const platform::Path file = platform::PathOf(path);
  if (!MedLifeFileExists(file)) return;  // the server never creates it

  std::string bytes;
  if (!RetryOnMedLifeFile(server, path, [&] { return platform::ReadWholeFile(file, bytes); })) return;
  const std::string firstLine = bytes.substr(0, bytes.find_first_of("\r\n"));

  std::int32_t value = IntegerValue(firstLine) & 0xFF;
  if (server.shownErrorState == 1)
    value |= server.settings.MEDLIFECODEROARE;
  else
    value &= ~server.settings.MEDLIFECODEROARE;

  const std::string content = std::to_string(value) + "\r\n";
  RetryOnMedLifeFile(server, path, [&] { return platform::WriteWholeFile(file, content); });
}

void SyncMedLifeStatus(Server& server) {
  if (server.errorState == server.shownErrorState) return;
  if (server.errorState != 0 && server.errorState != 1) return;
  server.shownErrorState = server.errorState;
  WriteMedLifeStatus(server, server.settings.MEDLIFEFILE);
}

}  // namespace zorvane
