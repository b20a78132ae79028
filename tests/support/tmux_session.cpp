#include "support/tmux_session.h"

#if __has_include(<sys/wait.h>)
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "platform/clock.h"

namespace testing_support {

TmuxSession::TmuxSession() {
#if __has_include(<sys/wait.h>)
  static std::atomic<int> sessions{0};
  socket_ = "zorvane-test-" + std::to_string(::getpid()) + "-" + std::to_string(sessions++);
#endif
}

TmuxSession::~TmuxSession() {
  if (started_) Tmux({"kill-server"});
}

bool TmuxSession::Installed() {
  TmuxSession probe;
  std::string version;
  return probe.Tmux({"-V"}, &version) && version.rfind("tmux", 0) == 0;
}

bool TmuxSession::Start(const std::string& commandLine, const std::string& folder,
                        const std::vector<std::string>& environment, int columns, int rows) {
  if (started_) return false;
  // The pane stays after the program ends, so that its last words and its exit status
  // can still be read; set before the program can end.
  std::vector<std::string> arguments = {"start-server",
                                        ";",
                                        "set-option",
                                        "-g",
                                        "remain-on-exit",
                                        "on",
                                        ";",
                                        "new-session",
                                        "-d",
                                        "-x",
                                        std::to_string(columns),
                                        "-y",
                                        std::to_string(rows),
                                        "-c",
                                        folder};
  for (const std::string& variable : environment) {
    arguments.push_back("-e");
    arguments.push_back(variable);
  }
  arguments.push_back(commandLine);
  started_ = Tmux(arguments);
  return started_;
}

bool TmuxSession::SendLine(const std::string& text) {
  return started_ && Tmux({"send-keys", "-l", text}) && Tmux({"send-keys", "Enter"});
}

bool TmuxSession::SendKey(const std::string& key) { return started_ && Tmux({"send-keys", key}); }

std::string TmuxSession::Capture() {
  std::string screen;
  if (!started_ || !Tmux({"capture-pane", "-p", "-J", "-S", "-2000"}, &screen)) return "";
  return screen;
}

bool TmuxSession::WaitForText(const std::string& text, int milliseconds) {
  platform::Clock& clock = platform::SystemClock();
  const std::int64_t end = clock.MonotonicMs() + milliseconds;
  for (;;) {
    if (Capture().find(text) != std::string::npos) return true;
    if (!started_ || clock.MonotonicMs() >= end) return false;
    clock.SleepMs(50);
  }
}

int TmuxSession::WaitForExit(int milliseconds) {
  platform::Clock& clock = platform::SystemClock();
  const std::int64_t end = clock.MonotonicMs() + milliseconds;
  std::int64_t deadSince = -1;
  for (;;) {
    // "1 <status>" once the pane's program ended. Its output may end before tmux has
    // its status: "1 " stays so when a signal ended it, and now and then tmux loses
    // the status of a program that ended quickly; a second without it is enough.
    std::string state;
    if (started_ && Tmux({"display-message", "-p", "#{pane_dead} #{pane_dead_status}"}, &state) &&
        state.rfind("1 ", 0) == 0) {
      if (state.size() > 2 && state[2] >= '0' && state[2] <= '9') return std::atoi(state.c_str() + 2);
      if (deadSince < 0) deadSince = clock.MonotonicMs();
      if (clock.MonotonicMs() - deadSince >= 1000) return -2;
    }
    if (!started_ || clock.MonotonicMs() >= end) return deadSince >= 0 ? -2 : -1;
    clock.SleepMs(50);
  }
}

#if __has_include(<sys/wait.h>)

namespace {

constexpr int kCommandMs = 5000;  // no tmux command takes longer unless something hangs

}  // namespace

// Runs tmux on the session's socket; true when it ended with 0 in time.
bool TmuxSession::Tmux(const std::vector<std::string>& arguments, std::string* output) {
  std::vector<std::string> words = {"tmux", "-L", socket_, "-f", "/dev/null"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    return false;
  }
  if (child == 0) {
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    ::unsetenv("TMUX");  // a test run inside tmux still gets a server of its own
    ::execvp("tmux", argv.data());
    ::_exit(127);
  }
  ::close(pipeEnds[1]);

  platform::Clock& clock = platform::SystemClock();
  const std::int64_t end = clock.MonotonicMs() + kCommandMs;
  std::string text;
  bool timedOut = false;
  for (;;) {
    const std::int64_t left = end - clock.MonotonicMs();
    if (left <= 0) {
      timedOut = true;
      break;
    }
    pollfd fd{pipeEnds[0], POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
    char buffer[4096];
    const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (got <= 0) break;  // the end: tmux closed its output
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeEnds[0]);
  // A server tmux started keeps no copy of the pipe (it closes its descriptors), so
  // tmux itself is done or about to be.
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (timedOut || clock.MonotonicMs() >= end) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return false;
    }
    clock.SleepMs(5);
  }
  if (output != nullptr) *output = text;
  return !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

#else

bool TmuxSession::Tmux(const std::vector<std::string>&, std::string*) { return false; }

#endif

}  // namespace testing_support
