// The direct serial link against the virtual printer's serial responder over a
// pseudo-terminal pair: the journal text read through the link is the text of the
// document in the printer's electronic journal.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "device/journal_answer.h"
#include "device/serial_link.h"
#include "platform/clock.h"
#include "platform/process.h"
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

TEST(SerialLinkEndToEnd, JournalTextReadOverThePortIsTheDocumentsText) {
  if (testing_support::OnWindows()) {
    GTEST_SKIP() << "the pseudo-terminal pair is made by socat on the Linux side";
  }
  TestFolder folder;
  ASSERT_EQ(testing_support::RunAndWait(testing_support::ProgramPath("print_receipt"), {}, folder.text()), 0);
  const std::string expected = FirstDocumentText(folder);
  ASSERT_NE(expected.find("Paine alba"), std::string::npos) << expected;

  // The server's end is linked as COM7 in its working folder, the printer's as COM8.
  // socat ends 3 s after the last byte it carried, removing both links.
  platform::StartOptions quiet;
  quiet.hidden = true;
  ASSERT_TRUE(platform::StartProgram(
      "socat", "-T 3 pty,raw,echo=0,link=" + (folder / "COM7") + " pty,raw,echo=0,link=" + (folder / "COM8"), quiet));
  ASSERT_TRUE(testing_support::WaitFor([&] { return folder.Exists("COM7") && folder.Exists("COM8"); }, 5000));
  platform::StartOptions inFolder = quiet;
  inFolder.workingFolder = folder.text();
  ASSERT_TRUE(
      platform::StartProgram(testing_support::ProgramPath("vprinter_serial"), "--answers 1 --idle 20 COM8", inFolder));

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
  // Nothing is left running: socat removes its links when it ends.
  EXPECT_TRUE(testing_support::WaitFor([&] { return !folder.Exists("COM7") && !folder.Exists("COM8"); }, 8000));
}

}  // namespace
