// The message boxes as a small form on the terminal the server runs in. The texts,
// buttons, results and time-outs are those of the Windows boxes; keys stand in for
// the buttons. Without a terminal nobody can answer, so a box ends as a time-out does.
#include "platform/message_box.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/stop_request.h"

namespace platform {

namespace {

constexpr int kRoundMs = 25;
constexpr char kEscape = 0x1B;
constexpr char kCtrlC = 0x03;
constexpr char kBackspace = 0x08;
constexpr char kDelete = 0x7F;  // what most terminals send for Backspace

void Write(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n <= 0) return;  // a terminal that cannot be written to shows nothing more
    done += static_cast<size_t>(n);
  }
}

// Puts the terminal into a mode for the form and restores it when the form closes:
// every key arrives at once and unechoed (the buttons, and the password typed blind).
class TerminalMode {
 public:
  TerminalMode() {
    active_ = ::tcgetattr(STDIN_FILENO, &saved_) == 0;
    if (!active_) return;
    termios mode = saved_;
    // Ctrl+C arrives as a key: the form turns it into a stop request itself, so it
    // neither kills the server past the exit code nor leaves the terminal without echo.
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ISIG | ICANON);
    mode.c_cc[VMIN] = 0;
    mode.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  }
  ~TerminalMode() {
    if (active_) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
  }
  TerminalMode(const TerminalMode&) = delete;
  TerminalMode& operator=(const TerminalMode&) = delete;

 private:
  termios saved_{};
  bool active_ = false;
};

enum class Input { None, Key, Gone };

// Waits up to timeoutMs for one byte from the terminal.
Input ReadKey(int timeoutMs, char& key) {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  const int ready = ::poll(&fd, 1, timeoutMs);
  if (ready <= 0) return Input::None;
  if ((fd.revents & POLLIN) == 0) return Input::Gone;  // hung up or failed
  return ::read(STDIN_FILENO, &key, 1) == 1 ? Input::Key : Input::Gone;
}

// An arrow or function key sends Esc followed by more bytes at once; only a lone Esc closes.
bool LoneEscape() {
  char rest = 0;
  bool more = false;
  while (ReadKey(10, rest) == Input::Key) more = true;
  return !more;
}

std::string Buttons(const BoxRequest& request) {
  const std::string first = request.kind == BoxKind::Retry ? "Reincearca" : "OK";
  const std::string second = request.exitOption ? "Iesire" : "Cancel";
  return "[1] " + first + "   [2] " + second + "   [Esc] inchide\n";
}

std::string Countdown(int remainingMs) {
  const int seconds = (remainingMs + 999) / 1000;
  return "\r  se inchide singur in " + std::to_string(seconds) + " s \x1B[K";
}

}  // namespace

bool OperatorPresent() {
  const char* noTerminal = std::getenv("ZORVANE_NO_TERMINAL");
  if (noTerminal != nullptr) return false;
  return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
}

int ShowBox(const BoxRequest& request, Clock& clock) {
  if (!OperatorPresent()) return 1;

  std::fflush(stdout);
  TerminalMode mode;
  const std::int64_t start = clock.MonotonicMs();
  Write("\n" + request.title + ":\n" + request.text + "\n" + Buttons(request));

  int result = 0;
  int shownSeconds = -1;
  for (;;) {
    // A stop request (a signal, or Ctrl+C below) closes the box as its time-out would.
    if (StopRequested()) {
      result = 1;
      break;
    }
    if (request.timeoutMs > 0) {
      const std::int64_t elapsed = clock.MonotonicMs() - start;
      if (elapsed > request.timeoutMs) {
        result = 1;
        break;
      }
      const int remaining = static_cast<int>(request.timeoutMs - elapsed);
      if ((remaining + 999) / 1000 != shownSeconds) {
        shownSeconds = (remaining + 999) / 1000;
        Write(Countdown(remaining));
      }
    }
    char key = 0;
    const Input input = ReadKey(kRoundMs, key);
    if (input == Input::Gone) {  // the terminal went away: nobody will answer
      result = 1;
      break;
    }
    if (input == Input::None) continue;
    if (key == '1' || key == '\r' || key == '\n') {
      result = 1;
      break;
    }
    if (key == '2') {
      result = request.exitOption ? 9 : 0;
      break;
    }
    if (key == kCtrlC) {
      RequestStop();
      continue;
    }
    if (key == 'q' || key == 'Q' || (key == kEscape && LoneEscape())) {
      result = 0;
      break;
    }
  }
  Write(request.timeoutMs > 0 ? "\r\x1B[K" : "");
  return result;
}

std::string AskPassword(const std::string& title) {
  if (!OperatorPresent()) return "";

  std::fflush(stdout);
  std::string typed;
  {
    TerminalMode mode;
    Write("\n" + title + "\nPassword: ");
    for (;;) {
      // A stop request closes the dialog with nothing typed; the server's own stop follows.
      if (StopRequested()) {
        typed.clear();
        break;
      }
      char c = 0;
      const Input input = ReadKey(kRoundMs, c);
      if (input == Input::Gone || (input == Input::Key && (c == '\n' || c == '\r'))) break;
      if (input == Input::None) continue;
      if (c == kCtrlC) {
        RequestStop();
      } else if (c == kBackspace || c == kDelete) {
        if (!typed.empty()) typed.pop_back();
      } else {
        typed.push_back(c);
      }
    }
  }
  Write("\n");
  return typed;
}

}  // namespace platform
