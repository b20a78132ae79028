// The direct serial link against the virtual printer's serial responder over a
// pseudo-terminal pair made by socat: the journal text read through the link is
// the text of the document in the printer's electronic journal. Under Wine the
// pair is linked as the prefix's COM7 and COM8, so both ends are real COM ports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "device/journal_answer.h"
#include "device/serial_link.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/serial_port.h"
#include "server/server.h"
#include "support/device_fixture.h"
#include "support/programs.h"
#include "support/test_folder.h"

namespace {

using testing_support::TestFolder;

// The lines of journal document 1 as the vprinter tool shows them, each ended by CR LF.
std::string FirstDocumentText(const TestFolder& folder) {
  const std::string journal = testing_support::PrinterTool(folder.text(), {"journal"});
  const std::size_t header = journal.find("=== fiscal nr. 1,");
  if (header == std::string::npos) return "";
  const std::size_t begin = journal.find('\n', header) + 1;
  const std::size_t end = journal.find("\n\n", begin - 1);
  std::string text;
  for (std::size_t at = begin; at < end;) {
    const std::size_t lineEnd = journal.find('\n', at);
    text += journal.substr(at, lineEnd - at) + "\r\n";
    at = lineEnd + 1;
  }
  return text;
}

// A pseudo-terminal pair: the server's end is COM7, the printer's COM8. On Linux
// they are links in the working folder; under Wine links in the prefix's
// dosdevices. socat ends 3 s after the last byte it carried and removes the links.
class PortPair {
 public:
  explicit PortPair(const TestFolder& folder) {
    if (!testing_support::OnWindows()) {
      unixFolder_ = folder.text();
      return;
    }
    const char* prefix = std::getenv("WINEPREFIX");
    if (prefix && platform::FileExists(platform::PathOf("Z:\\usr\\bin\\socat"))) {
      unixFolder_ = std::string(prefix) + "/dosdevices/";
    }
  }

  bool Available() const { return !unixFolder_.empty(); }

  bool Start() {
    const std::string parameters =
        "-T 3 pty,raw,echo=0,link=" + unixFolder_ + End("7") + " pty,raw,echo=0,link=" + unixFolder_ + End("8");
    platform::StartOptions quiet;
    quiet.hidden = true;
    // Wine starts a Linux program through the shell, as its "start /unix" does.
    const bool started = testing_support::OnWindows() ? platform::ShellOpen("Z:\\usr\\bin\\socat", parameters)
                                                      : platform::StartProgram("socat", parameters, quiet);
    return started && testing_support::WaitFor([&] { return Exists("7") && Exists("8"); }, 5000);
  }

  bool Gone() const {
    // The server's end only: the printer's may still be held by the ending responder.
    return testing_support::WaitFor([&] { return !Exists("7"); }, 8000);
  }

 private:
  static std::string End(const std::string& number) { return (testing_support::OnWindows() ? "com" : "COM") + number; }
  // Wine takes any path ending in "com7" for the device COM7 and reports it present
  // whether the link is there or not: there a port is present when it opens.
  bool Exists(const std::string& number) const {
    if (!testing_support::OnWindows()) return platform::FileExists(platform::PathOf(unixFolder_ + End(number)));
    return platform::OpenSerialPort("COM" + number, 115200, "") != nullptr;
  }

  std::string unixFolder_;  // where socat makes the links, as Linux names it
};

TEST(SerialLinkEndToEnd, JournalTextReadOverThePortIsTheDocumentsText) {
  TestFolder folder;
  PortPair ports(folder);
  if (!ports.Available()) GTEST_SKIP() << "needs socat (Linux, or Wine with WINEPREFIX set)";
  ASSERT_EQ(testing_support::RunAndWait(testing_support::ProgramPath(testing_support::Executable("print_receipt")), {},
                                        folder.text()),
            0);
  const std::string expected = FirstDocumentText(folder);
  ASSERT_NE(expected.find("Paine alba"), std::string::npos) << expected;

  ASSERT_TRUE(ports.Start());
  platform::StartOptions inFolder;
  inFolder.hidden = true;
  inFolder.workingFolder = folder.text();
  ASSERT_TRUE(platform::StartProgram(testing_support::ProgramPath(testing_support::Executable("vprinter_serial")),
                                     "--answers 1 --idle 20 COM8", inFolder));

  testing_support::ScriptedOperator ui;
  zorvane::Server server(platform::SystemClock(), ui, folder.text());
  server.device.portName = "COM7";
  server.device.baudRate = 115200;
  zorvane::OpenSerialLink(server);
  const std::optional<std::string> answer = zorvane::SendSerialCommand(server, "|J0;N;000001;000001;");
  zorvane::CloseSerialLink(server);

  ASSERT_TRUE(answer.has_value()) << folder.Read("log.log");
  EXPECT_EQ(zorvane::DecodeJournalAnswer(*answer), expected) << *answer;
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(ports.Gone()) << "socat did not end";
}

}  // namespace
