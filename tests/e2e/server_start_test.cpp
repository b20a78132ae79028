// The real server started in an empty working folder: it sets the folder up and, with
// no printer layer yet, says so in the log and ends normally.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "support/test_folder.h"

namespace {

using testing::HasSubstr;
using testing_support::TestFolder;

std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

TEST(ServerStart, EmptyWorkingFolderGetsItsConfigurationFoldersAndLog) {
  TestFolder folder;

  ASSERT_EQ(testing_support::RunAndWait(testing_support::ProgramPath("zorvane.dat"), {}, folder.text()), 0);

  EXPECT_EQ(folder.Read("Zorvane.ini"),
            CrLfLines({"ServerDir=Bonuri", ";COM=1", ";Port=115200", "ServerFile=*.txt,*.bon,*.inp", ";Tremol=TREMOL",
                       ";TremolFile=*.txt,*.bon", "Fprwin=FprWin", "FprwinFile=*BON*.txt,tx*.txt,*.bon,*.inp",
                       ";Display=DISPLAY", ";DisplayFile=*.txt", ";logfile=log.log", "NoteDir=Note", ";NoteFile=*.txt",
                       ";PrintType=0", "MsgTimeout=5000", ";StatusFile=status.log", "StatusTime=-5000",
                       ";FprWinRaspuns=FprWin\\nrbon.txt", ";FprWinNuStergeBon=1", ";FprWinWait=2500",
                       "ServerRaspuns=raspuns.txt", ";FprWinRaspunsNuSterge=1", ";NomapFprWin=1", ";NomapDatecs=1",
                       ";NomapRompos=1", ";SumeServici=100", ";Tavro=baza.date", ";Erori=1"}));
  EXPECT_EQ(folder.Read("mapmop.ini"), CrLfLines({"; ModPlata AMEF = ModPlata Soft", "; 0 = 0", "; 1 = 1", "; 2 = 2",
                                                  "; 3 = 3", "; 4 = 4", "; 5 = 5", "; 6 = 6", "; 7 = 7", "; 8 = 8",
                                                  "; 9 = 9"}));
  EXPECT_EQ(folder.Read("maptva.ini"), CrLfLines({"; TVA AMEF = TVA Soft", "; 0 = 0", "; 1 = 1", "; 2 = 2", "; 3 = 3",
                                                  "; 4 = 4", "; 5 = 5", "; 6 = 6"}));
  for (const char* made : {"Bonuri", "Bonuri/done", "Bonuri/error", "Bonuri/bad", "FprWin", "FprWin/backup", "Note",
                           "Note/backup"})
    EXPECT_TRUE(platform::IsDirectory(platform::PathOf(folder / made))) << made;
  EXPECT_THAT(folder.Read("log.log"),
              HasSubstr(" :> Stratul de imprimanta nu este construit inca; serverul se opreste.\r\n"));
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
