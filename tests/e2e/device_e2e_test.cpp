// The real server with the virtual printer: command-line "D" prints the printer's
// diagnostic ticket, and the start-up sets a printer clock that is a few minutes off.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/programs.h"
#include "support/test_folder.h"

namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::TestFolder;

class DeviceEndToEnd : public testing::Test {
 protected:
  std::string Printer(const std::vector<std::string>& command) {
    return testing_support::PrinterTool(folder.text(), command);
  }

  int Server(const std::vector<std::string>& parameters) {
    return testing_support::RunAndWait(testing_support::ProgramPath("zorvane.dat"), parameters, folder.text());
  }

  TestFolder folder;
};

TEST_F(DeviceEndToEnd, DiagnosticParameterPrintsTheTicketAndEnds) {
  ASSERT_EQ(Server({"D"}), 0);

  EXPECT_THAT(Printer({"journal"}), HasSubstr("DIAGNOSTIC"));
  EXPECT_EQ(folder.Read("fprwincounter"), "1\r\n");  // no receipt yet: FprWin answers start at 1
  const std::string log = folder.Read("log.log");
  EXPECT_THAT(log, Not(HasSubstr("Libraria nu este instalata")));
  EXPECT_THAT(log, Not(HasSubstr("Atentionare")));
}

TEST_F(DeviceEndToEnd, PrinterClockFiveMinutesBehindIsSetAtStart) {
  Printer({"reset", "--clock-offset", "-300"});

  ASSERT_EQ(Server({"D"}), 0);

  EXPECT_THAT(Printer({"show"}), HasSubstr("(offset 0 s)"));
}

TEST_F(DeviceEndToEnd, PrinterClockFourHoursBehindIsLeftAlone) {
  Printer({"reset", "--clock-offset", "-14400"});

  ASSERT_EQ(Server({"D"}), 0);

  EXPECT_THAT(Printer({"show"}), HasSubstr("(offset -14400 s)"));
}

}  // namespace
