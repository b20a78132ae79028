// A serial line for end-to-end tests: a pseudo-terminal pair made by socat, the
// server's end COM<n> and the printer's COM<n+1>, with the virtual printer's serial
// responder on the printer's end. On Linux the ports are links in the working
// folder; under Wine links in the prefix's dosdevices, so both ends are real COM
// ports (tests running in parallel in one prefix use different numbers).
#pragma once

#include <string>

#include "support/test_folder.h"

namespace testing_support {

class PortPair {
 public:
  // socat ends idleSeconds after the last byte it carried and removes the links.
  PortPair(const TestFolder& folder, int serverPort, int idleSeconds);

  bool Available() const { return !unixFolder_.empty(); }  // socat is there (and, on Windows, the prefix)
  std::string ServerPort() const { return "COM" + std::to_string(serverPort_); }
  std::string PrinterPort() const { return "COM" + std::to_string(serverPort_ + 1); }

  // Makes the pair and starts the responder for one answer on the printer's end,
  // serving the printer kept in the test folder.
  bool Start();
  // The server's end is gone (socat ended); the printer's may still be held by the
  // ending responder.
  bool Gone(int milliseconds) const;

 private:
  std::string Link(int port) const;
  bool Exists(int port) const;

  const TestFolder& folder_;
  int serverPort_;
  int idleSeconds_;
  std::string unixFolder_;  // where socat makes the links, as Linux names it
};

// The lines of the journal document under the given header of the vprinter tool's
// text journal, each ended by CR LF; empty when there is no such document.
std::string JournalDocumentText(const std::string& journal, const std::string& header);

}  // namespace testing_support
