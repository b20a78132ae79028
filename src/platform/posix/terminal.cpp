#include "platform/posix/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform::terminal {

void Write(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n <= 0) return;  // a terminal that cannot be written to shows nothing more
    done += static_cast<size_t>(n);
  }
}

int Rows() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_row;
}

RawMode::RawMode() {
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

RawMode::~RawMode() {
  if (active_) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
}

Input ReadKey(int timeoutMs, char& key) {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  const int ready = ::poll(&fd, 1, timeoutMs);
  if (ready <= 0) return Input::None;
  if ((fd.revents & POLLIN) == 0) return Input::Gone;  // hung up or failed
  return ::read(STDIN_FILENO, &key, 1) == 1 ? Input::Key : Input::Gone;
}

bool LoneEscape() {
  char rest = 0;
  bool more = false;
  while (ReadKey(10, rest) == Input::Key) more = true;
  return !more;
}

}  // namespace platform::terminal
