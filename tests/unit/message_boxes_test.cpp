/*
 * Checks how the server shows timed and retry message boxes, logs them and mirrors its error state
 * into the medlife status file. A scripted operator records every box and password request instead
 * of showing them, and a test clock stands in for time. Each test builds a Server on a temporary
 * folder, calls ShowTimedMessage, ShowRetryMessage, WriteMedLifeStatus or SyncMedLifeStatus, and
 * then compares the recorded requests, the server's error fields, the log lines and the file.
 * Ending the process is turned into a thrown ProcessEnded, so a test can catch the exit and still
 * read what was logged before it.
 */
#include "server/message_boxes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "server/lifecycle.h"
#include "support/test_folder.h"

namespace {

using platform::BoxKind;
using testing_support::TestFolder;

// Thrown by EndProcessNow in place of exiting; it carries the exit code the code under test
// passed.
struct ProcessEnded {
  int exitCode;
};

// Answers the boxes and the password dialog from a script and records what was asked.
class ScriptedOperator : public zorvane::OperatorInterface {
 public:
  // Returned by every ShowBox call. In the cases below, 9 is the result after which the code asks
  // for a password.
  int boxResult = 1;
  std::string password;
  // Runs after the request is recorded but before the result is returned, so a test can read files
  // while the box counts as shown.
  std::function<void()> whileShown;
  std::vector<platform::BoxRequest> boxes;
  std::vector<std::string> passwordTitles;

  int ShowBox(const platform::BoxRequest& request, platform::Clock&) override {
    boxes.push_back(request);
    if (whileShown) whileShown();
    return boxResult;
  }
  std::string AskPassword(const std::string& title) override {
    passwordTitles.push_back(title);
    return password;
  }
  // It always throws, which keeps the [[noreturn]] promise.
  [[noreturn]] void EndProcessNow(int exitCode) override { throw ProcessEnded{exitCode}; }
};

class MessageBoxTest : public ::testing::Test {
 protected:
  TestFolder folder;
  platform::TestClock clock;
  ScriptedOperator ui;
  // Declared after the folder, clock and operator, so those members are built before the Server
  // that takes them.
  zorvane::Server server{clock, ui, folder.text()};

  // The log's lines without their time stamps.
  std::vector<std::string> LogTexts() const {
    std::vector<std::string> texts;
    const std::string log = folder.Read("log.log");
    // Each line is taken to end in "\r\n" and to start with a 23-character time stamp, which
    // substr skips.
    for (size_t pos = 0; pos < log.size();) {
      const size_t end = log.find("\r\n", pos);
      texts.push_back(log.substr(pos + 23, end - pos - 23));
      pos = end + 2;
    }
    return texts;
  }

  // The mask is the bit the code under test sets or clears in the file; 2 unless a case passes
  // another.
  void UseMedLifeFile(const std::string& content, int mask = 2) {
    folder.Write("medlife.txt", content);
    server.settings.MEDLIFEFILE = folder / "medlife.txt";
    server.settings.medLifeMode = true;
    server.settings.MEDLIFECODEROARE = mask;
  }
};

struct BoxCase {
  BoxKind kind;
  int exitOption;
  int boxResult;
  std::string password;
  int expected;
  std::string logged;
};

class BoxResultTest : public MessageBoxTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxResultTest, PassesTheRequestLogsAndReturnsTheResult) {
  const BoxCase& c = GetParam();
  ui.boxResult = c.boxResult;
  ui.password = c.password;

  // Both functions take the same arguments, so one call line serves both kinds.
  const auto show = c.kind == BoxKind::Retry ? zorvane::ShowRetryMessage : zorvane::ShowTimedMessage;
  EXPECT_EQ(show(server, "Eroare", "Imprimanta nu raspunde", 5000, c.exitOption), c.expected);

  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].kind, c.kind);
  EXPECT_EQ(ui.boxes[0].title, "Eroare");
  EXPECT_EQ(ui.boxes[0].text, "Imprimanta nu raspunde");
  EXPECT_EQ(ui.boxes[0].timeoutMs, 5000);
  // Only an exitOption of 1 becomes true in the request; 0 leaves the exit option off.
  EXPECT_EQ(ui.boxes[0].exitOption, c.exitOption == 1);
  // Exactly one password prompt follows a box result of 9 and none any other result.
  EXPECT_EQ(ui.passwordTitles.size(), c.boxResult == 9 ? 1u : 0u);
  EXPECT_EQ(server.errorState, 1);
  EXPECT_EQ(LogTexts(), std::vector<std::string>{"MessageBox: Eroare / Imprimanta nu raspunde Result:" + c.logged});
}

// Trace of {Timed, 1, 9, "123", 0, "9"}: the box returns 9, the password "123" is asked once, the
// function returns 0, and the log still shows Result:9.
INSTANTIATE_TEST_SUITE_P(
    Boxes, BoxResultTest,
    ::testing::Values(BoxCase{BoxKind::Timed, 0, 1, "", 1, "1"}, BoxCase{BoxKind::Timed, 0, 0, "", 0, "0"},
                      BoxCase{BoxKind::Retry, 0, 1, "", 1, "1"}, BoxCase{BoxKind::Retry, 1, 0, "", 0, "0"},
                      BoxCase{BoxKind::Timed, 1, 9, "123", 0, "9"}, BoxCase{BoxKind::Retry, 1, 9, "731 ", 0, "9"},
                      BoxCase{BoxKind::Retry, 1, 9, "", 0, "9"}));

// A negative time-out skips the operator entirely, yet the message is logged with result 0 and
// errorState still becomes 1.
TEST_F(MessageBoxTest, NegativeTimeOutShowsNothingAndLogsResultZero) {
  EXPECT_EQ(zorvane::ShowTimedMessage(server, "Eroare", "doar in log", -1, 1), 0);

  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(ui.passwordTitles.empty());
  EXPECT_EQ(server.errorState, 1);
  EXPECT_EQ(LogTexts(), std::vector<std::string>{"MessageBox: Eroare / doar in log Result:0"});
}

TEST_F(MessageBoxTest, LogsLineBreaksOfTheTextAsDots) {
  // In the log, "\r\n" becomes two dots and a lone "\n" or "\r" one dot each, so "Linia 1\r\nLinia
  // 2" is logged as "Linia 1..Linia 2"; the box itself gets the text unchanged.
  zorvane::ShowRetryMessage(server, "Conectare", "Linia 1\r\nLinia 2\nA\rB", 0, 0);

  EXPECT_EQ(ui.boxes.at(0).text, "Linia 1\r\nLinia 2\nA\rB");
  EXPECT_EQ(LogTexts(), std::vector<std::string>{"MessageBox: Conectare / Linia 1..Linia 2.A.B Result:1"});
}

TEST_F(MessageBoxTest, TheExitCodeEndsTheProcessAtOnceAfterLogging) {
  ui.boxResult = 9;
  // Typing kExitCode at the prompt makes the code log a stop line and end the process with exit
  // code 0.
  ui.password = zorvane::kExitCode;

  try {
    zorvane::ShowRetryMessage(server, "Conectare", "Nu gasesc imprimanta", 0, 1);
    // Reached only if ShowRetryMessage returns instead of ending the process.
    FAIL() << "the process should have ended";
  } catch (const ProcessEnded& ended) {
    EXPECT_EQ(ended.exitCode, 0);
  }
  EXPECT_EQ(ui.passwordTitles, std::vector<std::string>{"Exit - " + zorvane::InstallationIdentifier(server)});
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{"MessageBox: Conectare / Nu gasesc imprimanta Result:9",
                                                  "Zorvane " + zorvane::ServerVersion() + " oprit: codul de iesire"}));
}

TEST_F(MessageBoxTest, InstallationIdentifierIsShortAndFollowsTheWorkingFolder) {
  // The test expects seven characters, "ZV-" plus four uppercase hex digits. Servers on the same
  // folder share the identifier, and a different folder gives a different one.
  const std::string id = zorvane::InstallationIdentifier(server);
  ASSERT_EQ(id.size(), 7u);
  EXPECT_EQ(id.substr(0, 3), "ZV-");
  EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF", 3), std::string::npos);

  ScriptedOperator otherUi;
  zorvane::Server same(clock, otherUi, folder.text());
  zorvane::Server other(clock, otherUi, folder.text() + "alt" + platform::PathSeparator());
  EXPECT_EQ(zorvane::InstallationIdentifier(same), id);
  EXPECT_NE(zorvane::InstallationIdentifier(other), id);
}

struct MedLifeCase {
  std::string content;
  int mask;
  int shownErrorState;
  std::string expected;
};

class MedLifeStatusTest : public MessageBoxTest, public ::testing::WithParamInterface<MedLifeCase> {};

// The file's leading number keeps only its low byte, the mask bit is set when shownErrorState is 1
// and cleared when it is 0, and the result is written with "\r\n".
TEST_P(MedLifeStatusTest, KeepsTheLowByteAndSetsOrClearsTheMask) {
  const MedLifeCase& c = GetParam();
  UseMedLifeFile(c.content, c.mask);
  server.shownErrorState = c.shownErrorState;

  zorvane::WriteMedLifeStatus(server, server.settings.MEDLIFEFILE);

  EXPECT_EQ(folder.Read("medlife.txt"), c.expected);
}

// Traces: "300" keeps 300 - 256 = 44 and OR 2 gives 46; "  13 zile" with mask 4 cleared gives 13 -
// 4 = 9; "x" reads as 0, so setting mask 16 gives 16.
INSTANTIATE_TEST_SUITE_P(MedLife, MedLifeStatusTest,
                         ::testing::Values(MedLifeCase{"0", 2, 1, "2\r\n"}, MedLifeCase{"2", 2, 0, "0\r\n"},
                                           MedLifeCase{"300", 2, 1, "46\r\n"},
                                           MedLifeCase{"300\r\n7\r\n", 2, 0, "44\r\n"},
                                           MedLifeCase{"  13 zile", 4, 0, "9\r\n"}, MedLifeCase{"x", 16, 1, "16\r\n"}));

TEST_F(MessageBoxTest, MissingMedLifeFileIsNeverCreated) {
  server.shownErrorState = 1;
  // A file that is not there is not created, even with an error to show.
  zorvane::WriteMedLifeStatus(server, folder / "medlife.txt");
  EXPECT_FALSE(folder.Exists("medlife.txt"));
}

// Sync writes only when errorState differs from shownErrorState, and then copies errorState
// across. With "5", setting bit 2 gives 7 and clearing it gives back 5.
TEST_F(MessageBoxTest, SyncWritesOnlyWhenTheErrorStateChanged) {
  UseMedLifeFile("5");

  zorvane::SyncMedLifeStatus(server);  // 0 and 0: nothing to do
  EXPECT_EQ(folder.Read("medlife.txt"), "5");

  server.errorState = 1;
  zorvane::SyncMedLifeStatus(server);
  EXPECT_EQ(server.shownErrorState, 1);
  EXPECT_EQ(folder.Read("medlife.txt"), "7\r\n");

  folder.Write("medlife.txt", "5");
  zorvane::SyncMedLifeStatus(server);  // 1 and 1: nothing to do
  EXPECT_EQ(folder.Read("medlife.txt"), "5");

  server.errorState = 0;
  zorvane::SyncMedLifeStatus(server);
  EXPECT_EQ(server.shownErrorState, 0);
  EXPECT_EQ(folder.Read("medlife.txt"), "5\r\n");
}

TEST_F(MessageBoxTest, MedLifeBitIsSetBeforeTheBoxAppears) {
  UseMedLifeFile("0\r\n");
  std::string duringBox;
  // The file is read from inside the box, which proves the bit was written before the operator saw
  // the box.
  ui.whileShown = [&] { duringBox = folder.Read("medlife.txt"); };

  zorvane::ShowTimedMessage(server, "Eroare", "hartie", 5000, 0);
  EXPECT_EQ(duringBox, "2\r\n");

  server.errorState = 0;  // the next quiet pass of the operator loop
  zorvane::SyncMedLifeStatus(server);
  EXPECT_EQ(folder.Read("medlife.txt"), "0\r\n");
}

TEST_F(MessageBoxTest, WithoutMedLifeModeTheFileIsLeftAlone) {
  UseMedLifeFile("0");
  server.settings.medLifeMode = false;

  zorvane::ShowTimedMessage(server, "Eroare", "hartie", -1, 0);
  EXPECT_EQ(folder.Read("medlife.txt"), "0");
}

// The Linux terminal form: with no terminal nobody can answer, so a box ends at
// once as a time-out would, whatever its time-out.
TEST(PlatformBoxTest, WithoutATerminalBoxesEndAtOnceWithOk) {
  // The terminal form is tested only where paths use '/'. putenv keeps the pointer it is given, so
  // the string has static storage.
  if (platform::PathSeparator() != '/') GTEST_SKIP() << "the terminal form is the Linux side";
  static char noTerminal[] = "ZORVANE_NO_TERMINAL=1";
  putenv(noTerminal);
  EXPECT_FALSE(platform::OperatorPresent());

  platform::TestClock clock;
  for (int timeoutMs : {0, 5000}) {
    for (bool exitOption : {false, true}) {
      platform::BoxRequest request{BoxKind::Retry, "Conectare", "Nu gasesc imprimanta", timeoutMs, exitOption};
      EXPECT_EQ(platform::ShowBox(request, clock), 1);
    }
  }
  // The clock never moved, so no box waited out its time-out.
  EXPECT_EQ(clock.MonotonicMs(), 0);
  EXPECT_EQ(platform::AskPassword("Exit - ZV-0000"), "");
}

}  // namespace
