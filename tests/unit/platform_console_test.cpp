// The Linux operator console and the input box's terminal form. Each case runs them in
// a child process on a pseudo-terminal of its own, types into it like the operator and
// reads the screen; the child tells what it got back through a pipe.
#include <gtest/gtest.h>

#if __has_include(<pty.h>)
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <regex>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/folder_watch.h"
#include "platform/message_box.h"
#include "platform/operator_window.h"
#include "platform/posix/console_input.h"
#include "platform/stop_request.h"
#include "support/test_folder.h"

namespace {

using platform::MenuEntry;
using platform::OperatorEvent;

// Upper bound on every wait in these tests, in parent and child alike, so a broken console fails
// its case after five seconds instead of hanging the run.
constexpr int kBoundMs = 5000;

std::int64_t Now() { return platform::SystemClock().MonotonicMs(); }

// Used from the child only; _exit(99) ends it at once if the pipe write fails, without running the
// cleanup of the test runner it was forked from.
void Report(int pipe, const std::string& text) {
  if (::write(pipe, text.data(), text.size()) < 0) _exit(99);
}

// A child on a pseudo-terminal of its own running one case's body; the body writes
// what it got to the pipe it is given.
class TerminalChild {
 public:
  // The pipe carries the child's report and the pseudo-terminal carries its screen and keyboard.
  // rows sets the terminal height, which the log page size follows, and the width is fixed at 100
  // columns. If the pipe or forkpty fails, started() stays false.
  explicit TerminalChild(const std::function<void(int)>& body, int rows = 24) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return;
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = 100;
    child_ = ::forkpty(&terminal_, nullptr, nullptr, &size);
    if (child_ == 0) {
      ::close(pipeEnds[0]);
      // Cleared in the child only, so the body runs without it whatever the test runner's
      // environment holds.
      unsetenv("ZORVANE_NO_TERMINAL");
      platform::WatchStopRequests();
      body(pipeEnds[1]);
      // _exit keeps the child from returning into the test runner and running the remaining tests
      // as a second copy.
      _exit(0);
    }
    ::close(pipeEnds[1]);
    // The parent has already closed its copy of the write end, so once the child exits, reading
    // the pipe reaches end of file instead of blocking.
    report_ = pipeEnds[0];
  }
  // A child that Result did not see end is killed and reaped, so a hung case leaves no stray
  // process behind.
  ~TerminalChild() {
    if (child_ > 0 && !ended_) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    if (terminal_ >= 0) ::close(terminal_);
    if (report_ >= 0) ::close(report_);
  }
  TerminalChild(const TerminalChild&) = delete;
  TerminalChild& operator=(const TerminalChild&) = delete;

  bool started() const { return child_ > 0 && terminal_ >= 0; }
  // Everything the child wrote to its terminal so far, typed echoes included.
  const std::string& screen() const { return screen_; }

  // Waits until text appears after what an earlier expectation found.
  bool Expect(const std::string& text) {
    const std::int64_t end = Now() + kBoundMs;
    for (;;) {
      // Searching from from_ keeps expectations in order. After "ab" is matched in "ab ab", a
      // second Expect("ab") must find the later copy, and a third one waits out the bound and
      // fails.
      const std::size_t at = screen_.find(text, from_);
      if (at != std::string::npos) {
        from_ = at + text.size();
        return true;
      }
      // ReadScreen(50) returns true when its poll times out quietly, so the loop ends before the
      // deadline only when a read fails or returns nothing.
      if (Now() >= end || !ReadScreen(50)) return false;
    }
  }

  // Bytes written to the master side reach the child as typed keys; a short write counts as
  // failure.
  bool Type(const std::string& keys) {
    return ::write(terminal_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  }

  // What the child reported once it ended; "<running>" when it did not end in time.
  std::string Result() {
    const std::int64_t end = Now() + kBoundMs;
    int status = 0;
    // The terminal is drained while waiting, so a child that prints a lot is not blocked on a full
    // terminal buffer before it can exit.
    while (::waitpid(child_, &status, WNOHANG) == 0) {
      if (Now() >= end) return "<running>";
      ReadScreen(20);
    }
    // Set only after the child is reaped, which tells the destructor not to kill it.
    ended_ = true;
    // With a zero wait, ReadScreen returns false as soon as nothing is pending, so this loop
    // collects what the child printed before it exited.
    while (ReadScreen(0)) {
    }
    std::string text;
    char buffer[256];
    ssize_t got = 0;
    while ((got = ::read(report_, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    return text;
  }

 private:
  // Reads what the terminal holds, waiting up to waitMs; false when nothing came.
  bool ReadScreen(int waitMs) {
    pollfd fd{terminal_, POLLIN, 0};
    // A poll timeout counts as success when waitMs is positive, so Expect keeps waiting; with a
    // zero wait it reports that nothing is left.
    if (::poll(&fd, 1, waitMs) <= 0) return waitMs > 0;
    char buffer[1024];
    const ssize_t got = ::read(terminal_, buffer, sizeof buffer);
    if (got <= 0) return false;
    screen_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  // Stays -1 until forkpty succeeds; after that it holds the child's pid in the parent.
  pid_t child_ = -1;
  int terminal_ = -1;
  int report_ = -1;
  bool ended_ = false;
  std::string screen_;
  // Offset into screen_ just past the text Expect last matched.
  std::size_t from_ = 0;
};

// Menu shapes the console must render. "&" marks a letter and is dropped from the label, "&&"
// shows as one "&", a tab suffix appears as "[P]", false disables an entry shown with "(inactiv)",
// and id 0 with children becomes a heading "Rapoarte:" over its entries.
std::vector<MenuEntry> TestMenu() {
  return {{1, "&Log"},
          {2, "E&xit"},
          platform::MenuSeparator(),
          {0, "&Rapoarte", {{1010, "Raport Citire &X"}, {1020, "Co&pie Bon\tP"}, {1030, "Raport &Z", {}, false}}},
          {1040, "Tom && Jerry"}};
}

// Waits for the first command and reports "command <id>".
void ReportFirstCommand(int pipe) {
  // Bounded so the child ends even when no command comes; in that case it reports nothing and
  // Result gives an empty string.
  const std::int64_t end = Now() + kBoundMs;
  while (Now() < end) {
    const OperatorEvent event = platform::NextOperatorEvent(100);
    if (event.kind == OperatorEvent::Kind::Command) {
      Report(pipe, "command " + std::to_string(event.id));
      return;
    }
  }
}

void OpenTestConsole(const std::string& logFile = "") {
  // Exit code 98 marks a console that failed to open.
  if (!platform::OpenOperatorWindow({logFile, true, TestMenu()})) _exit(98);
}

// The line of the screen holding text, without the line end.
std::string LineWith(const std::string& screen, const std::string& text) {
  // The line runs from just after the previous LF to the first CR or LF after the match, so the CR
  // the terminal adds before each LF is left out; for example, "a\r\n  1  Log\r\n" gives "  1
  // Log".
  const std::size_t at = screen.find(text);
  if (at == std::string::npos) return "<none>";
  const std::size_t start = screen.rfind('\n', at);
  const std::size_t end = screen.find_first_of("\r\n", at);
  const std::size_t from = start == std::string::npos ? 0 : start + 1;
  return screen.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// Printed with each menu after its entries, so the first Expect on it waits until the entries are
// on the screen.
const char kHelp[] = "Enter singur arata din nou meniul.";

TEST(PlatformConsoleTest, MenuShowsNumbersAndReadableLabels) {
  TerminalChild child([](int pipe) {
    OpenTestConsole();
    ReportFirstCommand(pipe);
  });
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.Expect(kHelp));
  const std::string& screen = child.screen();
  // regex_match requires the whole line to fit, so the number column, the spacing and the stripped
  // "&" are all checked.
  EXPECT_TRUE(std::regex_match(LineWith(screen, "Log"), std::regex(" +1 +Log"))) << LineWith(screen, "Log");
  EXPECT_TRUE(std::regex_match(LineWith(screen, "Exit"), std::regex(" +2 +Exit")));
  EXPECT_TRUE(std::regex_match(LineWith(screen, "Rapoarte"), std::regex(" +Rapoarte:")));
  EXPECT_TRUE(std::regex_match(LineWith(screen, "Citire"), std::regex(" +1010 +Raport Citire X")))
      << LineWith(screen, "Citire");
  EXPECT_TRUE(std::regex_match(LineWith(screen, "Copie"), std::regex(" +1020 +Copie Bon +\\[P\\]")))
      << LineWith(screen, "Copie");
  EXPECT_TRUE(std::regex_match(LineWith(screen, "Raport Z"), std::regex(" +1030 +Raport Z +\\(inactiv\\)")));
  EXPECT_TRUE(std::regex_match(LineWith(screen, "Jerry"), std::regex(" +1040 +Tom & Jerry")));
  EXPECT_NE(screen.find("---"), std::string::npos);

  // Choosing an entry of the submenu reports the entry's own id, not the heading's 0.
  ASSERT_TRUE(child.Type("1020\n"));
  EXPECT_EQ(child.Result(), "command 1020");
}

TEST(PlatformConsoleTest, LinesThatChooseNothingAreAnswered) {
  TerminalChild child([](int pipe) {
    OpenTestConsole();
    ReportFirstCommand(pipe);
  });
  ASSERT_TRUE(child.Expect(kHelp));
  // A disabled entry and an unknown number are both answered on screen without producing a
  // command, so the child keeps waiting.
  ASSERT_TRUE(child.Type("1030\n"));
  EXPECT_TRUE(child.Expect("Comanda 1030 este inactiva"));
  ASSERT_TRUE(child.Type("  9999 \n"));
  // Surrounding spaces are trimmed before the number is quoted back.
  EXPECT_TRUE(child.Expect("Nu exista comanda \"9999\""));
  EXPECT_TRUE(child.Expect(kHelp));
  ASSERT_TRUE(child.Type("abc\n"));
  EXPECT_TRUE(child.Expect("Nu exista comanda \"abc\""));
  // Enter alone prints the menu again.
  ASSERT_TRUE(child.Type("\n"));
  EXPECT_TRUE(child.Expect("Raport Citire X"));
  // A leading space still picks the entry.
  ASSERT_TRUE(child.Type(" 1010\n"));
  EXPECT_EQ(child.Result(), "command 1010");
}

TEST(PlatformConsoleTest, ChangedEntriesShowOnTheNextMenu) {
  TerminalChild child([](int pipe) {
    OpenTestConsole();
    // All these changes are made before the operator presses anything, so the checks below show
    // which of them reach the screen at once.
    platform::SetMenuEntry(1030, "Raport &Nou", true);
    platform::SetTrayTooltip("Zorvane\nImprimanta gata");
    platform::SetTrayTooltip("Zorvane\nImprimanta gata");
    platform::AppendMenuEntry({0, "&Casa 2", {{1101, "Raport &X"}}});
    ReportFirstCommand(pipe);
  });
  ASSERT_TRUE(child.Expect(kHelp));
  // A changed tooltip is printed with its two lines joined by " - " after "* ". The appended
  // submenu follows at once, while the renamed entry waits for the next menu.
  EXPECT_TRUE(child.Expect("* Zorvane - Imprimanta gata"));
  EXPECT_TRUE(child.Expect("Casa 2:"));
  EXPECT_TRUE(child.Expect("1101    Raport X"));
  EXPECT_EQ(child.screen().find("Raport Nou"), std::string::npos);
  // Setting the same tooltip twice prints it only once.
  EXPECT_EQ(child.screen().find("Imprimanta gata"), child.screen().rfind("Imprimanta gata"));

  ASSERT_TRUE(child.Type("\n"));
  ASSERT_TRUE(child.Expect("Raport Nou"));
  // Only the text after the last "meniul operatorului" is searched, so the check reads the
  // reprinted menu.
  EXPECT_TRUE(
      std::regex_match(LineWith(child.screen().substr(child.screen().rfind("meniul operatorului")), "Raport Nou"),
                       std::regex(" +1030 +Raport Nou")));
  ASSERT_TRUE(child.Type("1030\n"));
  EXPECT_EQ(child.Result(), "command 1030");
}

TEST(PlatformConsoleTest, EndOfInputStopsReadingWithoutSpinning) {
  TerminalChild child([](int pipe) {
    OpenTestConsole();
    const std::int64_t end = Now() + kBoundMs;
    while (platform::ConsoleInputFd() >= 0 && Now() < end) platform::NextOperatorEvent(100);
    const std::int64_t start = Now();
    bool none = true;
    // Three 100 ms polls that returned at once would finish well under 250 ms, so the reported 1
    // proves they still wait their full timeout when no input is left.
    for (int i = 0; i < 3; ++i) none = none && platform::NextOperatorEvent(100).kind == OperatorEvent::Kind::None;
    Report(pipe, std::to_string(platform::ConsoleInputFd()) + (none ? " none " : " event ") +
                     std::to_string(Now() - start >= 250 ? 1 : 0));
  });
  ASSERT_TRUE(child.Expect(kHelp));
  ASSERT_TRUE(child.Type("\x04"));  // Ctrl+D at the start of a line: the end of the input
  EXPECT_TRUE(child.Expect("nu mai primeste comenzi"));
  EXPECT_EQ(child.Result(), "-1 none 1");
}

TEST(PlatformConsoleTest, FolderWaitEndsWhenALineIsTyped) {
  testing_support::TestFolder folder;
  TerminalChild child([&folder](int pipe) {
    OpenTestConsole();
    platform::FolderWatcher watcher;
    if (watcher.Watch(folder.path()) < 0) _exit(97);
    const std::string waiting = "asteapta\n";
    // Written straight to the terminal as a sign that the watch is set up; exit codes 97 and 96
    // mark the two setup failures.
    if (::write(STDOUT_FILENO, waiting.data(), waiting.size()) < 0) _exit(96);
    const std::int64_t start = Now();
    // Nothing changes in the folder, so only the typed line can end this 2000 ms wait before the
    // 1500 ms mark.
    watcher.Wait(2000);
    const std::int64_t waited = Now() - start;
    // The line stays queued for the console, and a zero-wait read returns it as command 1.
    const OperatorEvent event = platform::NextOperatorEvent(0);
    Report(pipe, std::string(waited < 1500 ? "early " : "late ") + std::to_string(event.id));
  });
  ASSERT_TRUE(child.Expect("asteapta"));
  // Typing 200 ms later makes the line arrive while Wait is already blocked.
  platform::SystemClock().SleepMs(200);
  ASSERT_TRUE(child.Type("1\n"));
  EXPECT_EQ(child.Result(), "early 1");
}

// The log as Windows-1250 bytes with CR LF line ends, as the server writes it.
std::string WindowsLog() {
  // Thirty CR LF lines numbered with two digits from "linia 01"; the last line holds one
  // Windows-1250 byte.
  std::string log;
  for (int i = 1; i < 30; ++i) log.append("linia ").append(i < 10 ? "0" : "").append(std::to_string(i)).append("\r\n");
  return log.append(
      "linia 30 \xBA"
      "ir\r\n");
}

TEST(PlatformConsoleTest, LogToggleShowsTheLastPageThenCloses) {
  testing_support::TestFolder folder;
  folder.Write("zorvane.log", WindowsLog());
  const std::string logFile = folder / "zorvane.log";
  TerminalChild child(
      [&logFile](int pipe) {
        OpenTestConsole(logFile);
        platform::ToggleLogWindow();
        const bool shown = platform::LogWindowShown();
        platform::ToggleLogWindow();
        Report(pipe, std::string(shown ? "shown " : "hidden ") + (platform::LogWindowShown() ? "shown" : "hidden"));
      },
      12);
  ASSERT_TRUE(child.Expect("Log: " + logFile));
  EXPECT_TRUE(child.Expect("linia 21"));
  // The byte in the last line must reach the screen converted to UTF-8.
  EXPECT_TRUE(child.Expect("linia 30 \xC5\x9Fir"));
  EXPECT_TRUE(child.Expect("sfarsitul logului"));
  EXPECT_TRUE(child.Expect("Log inchis"));
  // Shown after the first toggle, hidden after the second.
  EXPECT_EQ(child.Result(), "shown hidden");
  // A page is the terminal's height less two lines.
  EXPECT_EQ(child.screen().find("linia 20"), std::string::npos);
}

TEST(PlatformConsoleTest, MissingLogShowsAsEmpty) {
  testing_support::TestFolder folder;
  const std::string logFile = folder / "zorvane.log";
  // The child reports nothing; the single toggle has to show the empty-log note by itself.
  TerminalChild child([&logFile](int) {
    OpenTestConsole(logFile);
    platform::ToggleLogWindow();
  });
  ASSERT_TRUE(child.Expect("Log: " + logFile));
  EXPECT_TRUE(child.Expect("(logul este gol)"));
  EXPECT_EQ(child.Result(), "");
}

struct AskTextCase {
  const char* name;
  const char* keys;
  const char* answer;  // and whether a stop was requested
  // Gives each case its name in failure messages instead of a byte dump.
  friend void PrintTo(const AskTextCase& c, std::ostream* os) { *os << c.name; }
};

class ConsoleAskTextTest : public testing::TestWithParam<AskTextCase> {};

TEST_P(ConsoleAskTextTest, AnswersAsTheOperatorTyped) {
  // AskText is called here without opening the operator console first.
  TerminalChild child([](int pipe) {
    const std::string answer = platform::AskText("Raport Z", "Intervalul de bonuri:", "115-125");
    // The answer is bracketed so that an empty answer still shows; " stop" records a stop request.
    Report(pipe, "<" + answer + ">" + (platform::StopRequested() ? " stop" : ""));
  });
  ASSERT_TRUE(child.Expect("Raport Z"));
  ASSERT_TRUE(child.Expect("Intervalul de bonuri:"));
  // The prefilled text is shown in brackets.
  ASSERT_TRUE(child.Expect("[115-125]"));
  ASSERT_TRUE(child.Expect("Enter = OK, Esc = Cancel"));
  ASSERT_TRUE(child.Expect("> "));
  ASSERT_TRUE(child.Type(GetParam().keys));
  EXPECT_EQ(child.Result(), GetParam().answer);
}

// Escape discards the typed "12" and gives an empty answer. Ctrl+C does the same and also requests
// a stop. The backspace byte must remove both bytes of the character before it, leaving "ab".
INSTANTIATE_TEST_SUITE_P(Keys, ConsoleAskTextTest,
                         testing::Values(AskTextCase{"EnterKeepsPrefilled", "\r", "<115-125>"},
                                         AskTextCase{"TypedReplacesPrefilled", "3-8\r", "<3-8>"},
                                         AskTextCase{"EscapeCancels", "12\x1b", "<>"},
                                         AskTextCase{"BackspaceRemovesWholeCharacter",
                                                     "a\xC5\x9F\x7f"
                                                     "b\r",
                                                     "<ab>"},
                                         AskTextCase{"CtrlCStops", "12\x03", "<> stop"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlatformConsoleTest, AskTextWithoutPrefilledTextShowsNoBrackets) {
  TerminalChild child([](int pipe) { Report(pipe, "<" + platform::AskText("Sume Introduse", "Suma:", "") + ">"); });
  ASSERT_TRUE(child.Expect("Suma:"));
  // Without prefilled text the prompt follows the key hint directly, with no bracket line.
  ASSERT_TRUE(child.Expect("Enter = OK, Esc = Cancel\r\n> "));
  ASSERT_TRUE(child.Type("\r"));
  EXPECT_EQ(child.Result(), "<>");
  EXPECT_EQ(child.screen().find("[]"), std::string::npos);
}

TEST(PlatformConsoleTest, AskTextEchoesWhatIsTyped) {
  TerminalChild child([](int pipe) { Report(pipe, platform::AskText("Raport", "Numarul:", "7")); });
  ASSERT_TRUE(child.Expect("> "));
  ASSERT_TRUE(child.Type("12"));
  // Typed keys are echoed before Enter is pressed.
  EXPECT_TRUE(child.Expect("12"));
  ASSERT_TRUE(child.Type("\r"));
  // The typed text replaces the prefilled "7".
  EXPECT_EQ(child.Result(), "12");
}

}  // namespace
#endif
