// The Linux message boxes are forms on the server's terminal, which they put into raw
// mode: Ctrl-C arrives there as a key and no signal is sent. A stop request, typed or
// sent, must still close the box as its time-out would and reach the server's stop flag.
// Each case runs the box in a child process on a pseudo-terminal of its own.
#include <gtest/gtest.h>

#if __has_include(<pty.h>)
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/stop_request.h"

namespace {

enum class Stop { CtrlCKey, Terminate, Interrupt };

struct TerminalStopCase {
  const char* name;
  bool password;  // the exit-code dialog instead of the connection's retry box
  Stop stop;
  friend void PrintTo(const TerminalStopCase& c, std::ostream* os) { *os << c.name; }
};

// In the child: the box, then an exit code telling what it answered and whether the
// stop flag is set: 10 * (1 for the time-out answer or an empty password) + flag.
[[noreturn]] void RunBox(bool password) {
  unsetenv("ZORVANE_NO_TERMINAL");
  platform::WatchStopRequests();
  int answer = 0;
  if (password) {
    answer = platform::AskPassword("Exit - ZV-0000").empty() ? 1 : 2;
  } else {
    const platform::BoxRequest request{platform::BoxKind::Retry, "Atentionare", "Aparatul Fiscal nu raspunde", 0, true};
    answer = platform::ShowBox(request, platform::SystemClock());
  }
  _exit(10 * answer + (platform::StopRequested() ? 1 : 0));
}

// Reads what the child wrote until it holds text, for at most 5 s.
bool WaitForOutput(int terminal, const std::string& text) {
  std::string seen;
  const std::int64_t end = platform::SystemClock().MonotonicMs() + 5000;
  while (seen.find(text) == std::string::npos && platform::SystemClock().MonotonicMs() < end) {
    pollfd fd{terminal, POLLIN, 0};
    if (::poll(&fd, 1, 50) <= 0) continue;
    char buffer[256];
    const ssize_t n = ::read(terminal, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  return seen.find(text) != std::string::npos;
}

// The child's exit code once it ended, -1 when it was still running after 5 s (then killed).
int WaitForExit(pid_t child) {
  const std::int64_t end = platform::SystemClock().MonotonicMs() + 5000;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (platform::SystemClock().MonotonicMs() >= end) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return -1;
    }
    platform::SystemClock().SleepMs(20);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class TerminalBoxStopTest : public testing::TestWithParam<TerminalStopCase> {};

TEST_P(TerminalBoxStopTest, StopRequestClosesTheBoxAsItsTimeOutWould) {
  int terminal = -1;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) RunBox(GetParam().password);

  ASSERT_TRUE(WaitForOutput(terminal, GetParam().password ? "Password: " : "[2] Iesire"));
  // Something typed already is not the answer once the stop comes.
  if (GetParam().password) {
    ASSERT_EQ(::write(terminal, "73", 2), 2);
  }
  switch (GetParam().stop) {
    case Stop::CtrlCKey:
      ASSERT_EQ(::write(terminal, "\x03", 1), 1);
      break;
    case Stop::Terminate:
      ::kill(child, SIGTERM);
      break;
    case Stop::Interrupt:
      ::kill(child, SIGINT);
      break;
  }

  EXPECT_EQ(WaitForExit(child), 11);
  ::close(terminal);
}

INSTANTIATE_TEST_SUITE_P(Requests, TerminalBoxStopTest,
                         testing::Values(TerminalStopCase{"BoxCtrlCKey", false, Stop::CtrlCKey},
                                         TerminalStopCase{"BoxSigterm", false, Stop::Terminate},
                                         TerminalStopCase{"BoxSigint", false, Stop::Interrupt},
                                         TerminalStopCase{"PasswordCtrlCKey", true, Stop::CtrlCKey},
                                         TerminalStopCase{"PasswordSigterm", true, Stop::Terminate}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
#endif
