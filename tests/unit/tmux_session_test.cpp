// The tmux harness the console's end-to-end tests type through.
#include "support/tmux_session.h"

#include <gtest/gtest.h>

#include "support/test_folder.h"

namespace {

TEST(TmuxSessionTest, TypesALineAndReadsTheScreen) {
  if (!testing_support::TmuxSession::Installed()) GTEST_SKIP() << "tmux is not installed";
  testing_support::TestFolder folder;
  testing_support::TmuxSession session;
  ASSERT_TRUE(session.Start("sh -c 'read x; echo got:$x in $(pwd) with $ZORVANE_TMUX_PROBE; sleep 5'", folder.text(),
                            {"ZORVANE_TMUX_PROBE=probe"}, 100, 30));
  ASSERT_TRUE(session.SendLine("abc"));
  EXPECT_TRUE(session.WaitForText("got:abc"));
  const std::string screen = session.Capture();
  EXPECT_NE(screen.find("with probe"), std::string::npos) << screen;
  EXPECT_FALSE(session.WaitForText("never shown", 200));
  EXPECT_EQ(session.WaitForExit(200), -1);  // still sleeping
}

TEST(TmuxSessionTest, EscapeReachesTheProgram) {
  if (!testing_support::TmuxSession::Installed()) GTEST_SKIP() << "tmux is not installed";
  testing_support::TestFolder folder;
  testing_support::TmuxSession session;
  // od shows the bytes a raw-mode terminal passes on.
  ASSERT_TRUE(
      session.Start("sh -c 'stty raw -echo; echo ready; head -c 1 | od -An -tx1; stty sane; exit 7'", folder.text()));
  ASSERT_TRUE(session.WaitForText("ready"));
  ASSERT_TRUE(session.SendKey("Escape"));
  EXPECT_TRUE(session.WaitForText("1b"));
  // tmux now and then misses the status of a program that ends at once, never the end.
  const int status = session.WaitForExit();
  EXPECT_TRUE(status == 7 || status == -2) << status;
}

}  // namespace
