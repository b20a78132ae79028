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

TEST(ServerStart, SecondStartKeepsTheConfigurationItFinds) {
  TestFolder folder;
  folder.Write("Zorvane.ini", "ServerDir=Casa\r\n");

  ASSERT_EQ(testing_support::RunAndWait(testing_support::ProgramPath("zorvane.dat"), {"z"}, folder.text()), 0);

  EXPECT_EQ(folder.Read("Zorvane.ini"), "ServerDir=Casa\r\n");
  EXPECT_TRUE(platform::IsDirectory(platform::PathOf(folder / "Casa/done")));
  EXPECT_FALSE(folder.Exists("Bonuri"));
}

}  // namespace
