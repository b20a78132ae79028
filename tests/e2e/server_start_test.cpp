// The real server started in an empty working folder: it sets the folder up and, with
// no printer layer yet, says so in the log and ends normally.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "support/fresh_installation.h"
#include "support/test_folder.h"

namespace {

using testing::HasSubstr;
using testing_support::TestFolder;

TEST(ServerStart, EmptyWorkingFolderGetsItsConfigurationFoldersAndLog) {
  TestFolder folder;

  ASSERT_EQ(testing_support::RunAndWait(testing_support::ProgramPath("zorvane.dat"), {}, folder.text()), 0);

  EXPECT_EQ(folder.Read("Zorvane.ini"), testing_support::ExpectedConfigurationTemplate());
  EXPECT_EQ(folder.Read("mapmop.ini"), testing_support::ExpectedPayMapTemplate());
  EXPECT_EQ(folder.Read("maptva.ini"), testing_support::ExpectedVatMapTemplate());
  for (const std::string& made : testing_support::ExpectedTemplateFolders())
    EXPECT_TRUE(platform::IsDirectory(platform::PathOf(folder / made))) << made;
  EXPECT_THAT(folder.Read("log.log"),
              HasSubstr(" :> Bucla operatorului (modul interactiv) nu este construita inca; serverul se opreste.\r\n"));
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
