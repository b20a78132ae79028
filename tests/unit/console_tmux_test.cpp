// The Linux operator console through a real terminal (tmux), as the operator types:
// the terminal edits a line before Enter, keys reach the forms, Ctrl+C stops.
#include <gtest/gtest.h>

#if __has_include(<pty.h>)
#include <string>

#include "support/test_folder.h"
#include "support/tmux_session.h"

namespace {

class ConsoleTmuxTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::TmuxSession::Installed()) GTEST_SKIP() << "tmux is not installed";
    // The log as the server writes it: Windows-1250, CR LF.
    folder_.Write("zorvane.log",
                  "prima linie\r\nRaport fiscal \xBA"
                  "i \xFE"
                  "ara\r\n");
    // Other tests of this program may have said there is no terminal.
    const std::string command = "exec env -u ZORVANE_NO_TERMINAL " + testing_support::ProgramPath("console_probe") +
                                " " + (folder_ / "zorvane.log");
    ASSERT_TRUE(session_.Start(command, folder_.text(), {"LANG=C.UTF-8"}, 120, 30));
    ASSERT_TRUE(session_.WaitForText("Enter singur arata din nou meniul.")) << session_.Capture();
  }

  testing_support::TestFolder folder_;
  testing_support::TmuxSession session_;
};

TEST_F(ConsoleTmuxTest, TypedNumbersChooseEntries) {
  ASSERT_TRUE(session_.SendLine("1020"));
  EXPECT_TRUE(session_.WaitForText("ales 1020")) << session_.Capture();
  // The terminal edits the line: only what stands at Enter counts.
  ASSERT_TRUE(session_.SendKey("9"));
  ASSERT_TRUE(session_.SendKey("BSpace"));
  ASSERT_TRUE(session_.SendLine("1010"));
  EXPECT_TRUE(session_.WaitForText("ales 1010")) << session_.Capture();
  ASSERT_TRUE(session_.SendLine("1030"));
  EXPECT_TRUE(session_.WaitForText("Comanda 1030 este inactiva")) << session_.Capture();
  ASSERT_TRUE(session_.SendLine("1060"));
  ASSERT_TRUE(session_.SendLine(""));
  EXPECT_TRUE(session_.WaitForText("1010    Raport Nou")) << session_.Capture();
  ASSERT_TRUE(session_.SendLine("2"));
  EXPECT_TRUE(session_.WaitForText("sfarsit 0")) << session_.Capture();
  EXPECT_NE(session_.WaitForExit(), -1);
}

TEST_F(ConsoleTmuxTest, LogPageShowsTheLogInUtf8) {
  ASSERT_TRUE(session_.SendLine("1"));
  EXPECT_TRUE(
      session_.WaitForText("Raport fiscal \xC5\x9Fi \xC5\xA3"
                           "ara"))
      << session_.Capture();
  EXPECT_TRUE(session_.WaitForText("sfarsitul logului"));
  ASSERT_TRUE(session_.SendLine("1"));
  EXPECT_TRUE(session_.WaitForText("Log inchis")) << session_.Capture();
}

TEST_F(ConsoleTmuxTest, InputBoxTakesTypedTextOrEscape) {
  ASSERT_TRUE(session_.SendLine("1050"));
  ASSERT_TRUE(session_.WaitForText("[115-125]")) << session_.Capture();
  ASSERT_TRUE(session_.SendLine("3-8"));
  EXPECT_TRUE(session_.WaitForText("text <3-8>")) << session_.Capture();
  ASSERT_TRUE(session_.SendLine("1050"));
  ASSERT_TRUE(session_.WaitForText("ales 1050\n"));
  ASSERT_TRUE(session_.SendKey("Escape"));
  EXPECT_TRUE(session_.WaitForText("text <>")) << session_.Capture();
  // Back in line mode: the menu answers again.
  ASSERT_TRUE(session_.SendLine("2"));
  EXPECT_TRUE(session_.WaitForText("sfarsit 0")) << session_.Capture();
  EXPECT_NE(session_.WaitForExit(), -1);
}

TEST_F(ConsoleTmuxTest, CtrlCStops) {
  ASSERT_TRUE(session_.SendKey("C-c"));
  EXPECT_TRUE(session_.WaitForText("sfarsit 4")) << session_.Capture();
  EXPECT_NE(session_.WaitForExit(), -1);
}

}  // namespace
#endif
