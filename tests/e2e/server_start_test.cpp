// The real server started in an empty working folder: it sets the folder up and runs
// its operator loop until it is ended from outside.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "support/fresh_installation.h"
#include "support/native_installation.h"
#include "support/programs.h"
#include "support/test_folder.h"

namespace {

using testing::HasSubstr;
using testing_support::TestFolder;

TEST(ServerStart, EmptyWorkingFolderGetsItsConfigurationFoldersAndLog) {
  TestFolder folder;
  testing_support::BackgroundServer server(folder);
  // The folder is set up before the loop starts; the FprWin counter is the last step,
  // and the loop watches for the stop a moment later.
  ASSERT_TRUE(testing_support::WaitFor([&] { return folder.Exists("fprwincounter"); }, 30000));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const int exitCode = server.End();

  EXPECT_EQ(folder.Read("Zorvane.ini"), testing_support::ExpectedConfigurationTemplate());
  EXPECT_EQ(folder.Read("mapmop.ini"), testing_support::ExpectedPayMapTemplate());
  EXPECT_EQ(folder.Read("maptva.ini"), testing_support::ExpectedVatMapTemplate());
  for (const std::string& made : testing_support::ExpectedTemplateFolders())
    EXPECT_TRUE(platform::IsDirectory(platform::PathOf(folder / made))) << made;
  if (!testing_support::OnWindows()) {  // there the server is ended hard
    EXPECT_EQ(exitCode, 0);
    EXPECT_THAT(
        folder.Read("log.log"),
        HasSubstr(" :> Oprire ceruta din afara (Ctrl-C sau semnal de oprire): bucla operatorului se incheie.\r\n"));
  }
}

// No printer answers: the server waits for one, retrying with its message, until it is
// asked to stop; then it ends within moments and says so in its log.
TEST(ServerStart, WaitingForAnOfflinePrinterEndsOnSigterm) {
  if (testing_support::OnWindows()) GTEST_SKIP() << "there the test ends the server hard";
  TestFolder folder;
  folder.Write("Zorvane.ini", "MsgTimeout=-1\r\n");
  testing_support::PrinterTool(folder.text(), {"fault", "offline"});
  testing_support::BackgroundServer server(folder);
  const std::string retry = "MessageBox: Atentionare / Aparatul Fiscal nu este conectat corect.";
  ASSERT_TRUE(testing_support::WaitFor([&] { return folder.Read("log.log").find(retry) != std::string::npos; }, 20000));

  const auto start = std::chrono::steady_clock::now();
  const int exitCode = server.End();

  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(exitCode, 0);
  const std::string log = folder.Read("log.log");
  EXPECT_THAT(log, HasSubstr(" :> Oprire ceruta din afara (Ctrl-C sau semnal de oprire): asteptarea imprimantei se "
                             "incheie.\r\n"));
  EXPECT_THAT(log, HasSubstr(" oprit\r\n"));
  EXPECT_FALSE(folder.Exists("fprwincounter"));  // nothing after the connection ran
}

TEST(ServerStart, SecondStartKeepsTheConfigurationItFinds) {
  TestFolder folder;
  folder.Write("Zorvane.ini", "ServerDir=Casa\r\n");

  ASSERT_EQ(testing_support::RunAndWait(testing_support::ProgramPath("zorvane.dat"), {"z"}, folder.text()), 0);

  EXPECT_EQ(folder.Read("Zorvane.ini"), "ServerDir=Casa\r\n");
  EXPECT_TRUE(platform::IsDirectory(platform::PathOf(folder / "Casa/done")));
  EXPECT_FALSE(folder.Exists("Bonuri"));
}

}  // namespace
