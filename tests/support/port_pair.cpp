#include "support/port_pair.h"

#include <cstdlib>

#include "platform/files.h"
#include "platform/process.h"
#include "platform/serial_port.h"
#include "support/programs.h"

namespace testing_support {

PortPair::PortPair(const TestFolder& folder, int serverPort, int idleSeconds)
    : folder_(folder), serverPort_(serverPort), idleSeconds_(idleSeconds) {
  if (!OnWindows()) {
    if (platform::FileExists(platform::PathOf("/usr/bin/socat"))) unixFolder_ = folder.text();
    return;
  }
  const char* prefix = std::getenv("WINEPREFIX");
  if (prefix && platform::FileExists(platform::PathOf("Z:\\usr\\bin\\socat")))
    unixFolder_ = std::string(prefix) + "/dosdevices/";
}

// Wine's device names are lower case.
std::string PortPair::Link(int port) const {
  return unixFolder_ + (OnWindows() ? "com" : "COM") + std::to_string(port);
}

// Wine takes any path ending in "com7" for the device COM7 and reports it present
// whether the link is there or not: there a port is present when it opens.
bool PortPair::Exists(int port) const {
  if (!OnWindows()) return platform::FileExists(platform::PathOf(Link(port)));
  return platform::OpenSerialPort("COM" + std::to_string(port), 115200, "") != nullptr;
}

bool PortPair::Start() {
  const std::string parameters = "-T " + std::to_string(idleSeconds_) + " pty,raw,echo=0,link=" + Link(serverPort_) +
                                 " pty,raw,echo=0,link=" + Link(serverPort_ + 1);
  platform::StartOptions quiet;
  quiet.hidden = true;
  // Wine starts a Linux program through the shell, as its "start /unix" does.
  const bool started = OnWindows() ? platform::ShellOpen("Z:\\usr\\bin\\socat", parameters)
                                   : platform::StartProgram("socat", parameters, quiet);
  if (!started || !WaitFor([&] { return Exists(serverPort_) && Exists(serverPort_ + 1); }, 5000)) return false;
  platform::StartOptions inFolder = quiet;
  inFolder.workingFolder = folder_.text();
  return platform::StartProgram(ProgramPath(Executable("vprinter_serial")), "--answers 1 --idle 20 " + PrinterPort(),
                                inFolder);
}

bool PortPair::Gone(int milliseconds) const {
  return WaitFor([&] { return !Exists(serverPort_); }, milliseconds);
}

std::string JournalDocumentText(const std::string& journal, const std::string& header) {
  const std::size_t at = journal.find(header);
  if (at == std::string::npos) return "";
  const std::size_t begin = journal.find('\n', at) + 1;
  const std::size_t end = journal.find("\n\n", begin - 1);
  std::string text;
  for (std::size_t line = begin; line < end;) {
    const std::size_t lineEnd = journal.find('\n', line);
    text += journal.substr(line, lineEnd - line) + "\r\n";
    line = lineEnd + 1;
  }
  return text;
}

}  // namespace testing_support
