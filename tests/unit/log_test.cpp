/*
 * Checks the server log. Each non-blank text becomes one line, stamped with the clock's time as
 * yyyy.mm.dd hh:mm:ss and " :> ", written in the ANSI code page and ended by CR LF. Before each
 * write the log checks its size. When the file is larger than kRotateSize, it is renamed to its
 * name plus a bracketed yyyymmddhhmmss stamp and .txt, so the next line starts a new file. The
 * size check runs even when the text is blank and nothing is written.
 */
#include "server/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "support/test_folder.h"

namespace {

using testing_support::TestFolder;

class LogTest : public ::testing::Test {
 protected:
  TestFolder folder;
  platform::TestClock clock;  // 2024.01.22 09:53:41
  // Declared after folder and clock because members are built in declaration order, and the log
  // takes both.
  zorvane::Log log{clock, folder / "log.log"};

  void MakeLogOfSize(std::uintmax_t size) {
    folder.Write("log.log", "old");
    std::filesystem::resize_file(folder.path() / "log.log", size);
  }
};

TEST_F(LogTest, WritesOneTimeStampedAnsiLinePerText) {
  log.WriteLog("Pornire server");
  clock.Advance(2000);
  log.WriteLog("  spatii pastrate ");

  EXPECT_EQ(folder.Read("log.log"),
            "2024.01.22 09:53:41 :> Pornire server\r\n"
            "2024.01.22 09:53:43 :>   spatii pastrate \r\n");
}

TEST_F(LogTest, BlankTextsWriteNothing) {
  for (const char* text : {"", " ", "   ", "\t \t"}) log.WriteLog(text);
  EXPECT_EQ(folder.Read("log.log"), "");

  log.WriteLog("x");
  log.WriteLog("  ");
  EXPECT_EQ(folder.Read("log.log"), "2024.01.22 09:53:41 :> x\r\n");
}

TEST_F(LogTest, ConvertsRomanianLettersToTheAnsiCodePage) {
  log.WriteLog("\xC8\x99\xC8\x9B \xC4\x83");  // s and t with comma below, a with breve

  const std::string line = folder.Read("log.log");
  // The stamp and separator fill the first 23 characters: 19 for the date and time and 4 for " :>
  // ".
  EXPECT_EQ(line.substr(23), "\xBA\xFE \xE3\r\n");
}

TEST_F(LogTest, RotatesALogLargerThanTenMebibytes) {
  MakeLogOfSize(zorvane::Log::kRotateSize + 1);
  clock.Advance(19000);  // 09:54:00

  log.WriteLog("dupa rotire");

  const std::string rotated = "log.log[20240122095400].txt";
  ASSERT_TRUE(folder.Exists(rotated));
  EXPECT_EQ(platform::FileSize(folder.path() / rotated), zorvane::Log::kRotateSize + 1);
  EXPECT_EQ(folder.Read("log.log"), "2024.01.22 09:54:00 :> dupa rotire\r\n");
}

TEST_F(LogTest, ExactlyTenMebibytesDoesNotRotate) {
  MakeLogOfSize(zorvane::Log::kRotateSize);

  log.WriteLog("inca aici");

  const std::string line = "2024.01.22 09:53:41 :> inca aici\r\n";
  EXPECT_EQ(platform::FileSize(folder.path() / "log.log"),
            zorvane::Log::kRotateSize + static_cast<std::int64_t>(line.size()));
  std::vector<platform::DirEntry> entries;
  ASSERT_TRUE(platform::ListDirectory(folder.path(), "*", entries));
  EXPECT_EQ(entries.size(), 1u);
}

TEST_F(LogTest, RotationTestRunsAlsoForBlankTexts) {
  MakeLogOfSize(zorvane::Log::kRotateSize + 1);

  log.WriteLog("   ");

  EXPECT_TRUE(folder.Exists("log.log[20240122095341].txt"));
  EXPECT_EQ(folder.Read("log.log"), "");
}

}  // namespace
