// The direct serial link against the virtual printer's serial responder over a
// pseudo-terminal pair made by socat: the journal text read through the link is
// the text of the document in the printer's electronic journal. Under Wine the
// pair is linked as the prefix's COM7 and COM8, so both ends are real COM ports.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "device/journal_answer.h"
#include "device/serial_link.h"
#include "platform/clock.h"
#include "server/server.h"
#include "support/device_fixture.h"
#include "support/port_pair.h"
#include "support/programs.h"
#include "support/test_folder.h"

namespace {

using testing_support::TestFolder;

TEST(SerialLinkEndToEnd, JournalTextReadOverThePortIsTheDocumentsText) {
  TestFolder folder;
  testing_support::PortPair ports(folder, 7, 3);
  if (!ports.Available()) GTEST_SKIP() << "needs socat (Linux, or Wine with WINEPREFIX set)";
  ASSERT_EQ(testing_support::RunAndWait(testing_support::ProgramPath(testing_support::Executable("print_receipt")), {},
                                        folder.text()),
            0);
  const std::string expected = testing_support::JournalDocumentText(
      testing_support::PrinterTool(folder.text(), {"journal"}), "=== fiscal nr. 1,");
  ASSERT_NE(expected.find("Paine alba"), std::string::npos) << expected;

  ASSERT_TRUE(ports.Start());

  testing_support::ScriptedOperator ui;
  zorvane::Server server(platform::SystemClock(), ui, folder.text());
  server.device.portName = ports.ServerPort();
  server.device.baudRate = 115200;
  zorvane::OpenSerialLink(server);
  const std::optional<std::string> answer = zorvane::SendSerialCommand(server, "|J0;N;000001;000001;");
  zorvane::CloseSerialLink(server);

  ASSERT_TRUE(answer.has_value()) << folder.Read("log.log");
  EXPECT_EQ(zorvane::DecodeJournalAnswer(*answer), expected) << *answer;
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(ports.Gone(8000)) << "socat did not end";
}

}  // namespace
