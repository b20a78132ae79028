/*
 * Opens a serial port named by its COM number and returns it as a SerialPort that owns the
 * descriptor. The name is first mapped to a device path, preferring a COMn entry in the given
 * folder. The port is then locked for one opener, switched to raw 8-bit mode without flow control
 * at the chosen speed, and finally made blocking for writes, while reads return at once.
 */
#include "platform/serial_port.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

// Only the listed rates are accepted: 9600 gives B9600, but 14400 returns false, so the port is
// not opened.
bool SpeedOf(int baudRate, speed_t& speed) {
  struct Entry {
    int baud;
    speed_t speed;
  };
  static constexpr Entry kSpeeds[] = {{1200, B1200},     {2400, B2400},     {4800, B4800},    {9600, B9600},
                                      {19200, B19200},   {38400, B38400},   {57600, B57600},  {115200, B115200},
                                      {230400, B230400}, {460800, B460800}, {921600, B921600}};
  for (const Entry& entry : kSpeeds) {
    if (entry.baud == baudRate) {
      speed = entry.speed;
      return true;
    }
  }
  return false;
}

// Owns the descriptor and closes it on destruction; copying is deleted so it is closed only once.
class PosixSerialPort : public SerialPort {
 public:
  explicit PosixSerialPort(int fd) : fd_(fd) {}
  ~PosixSerialPort() override { ::close(fd_); }
  PosixSerialPort(const PosixSerialPort&) = delete;
  PosixSerialPort& operator=(const PosixSerialPort&) = delete;

  // Loops over partial writes and retries on EINTR, then waits in tcdrain until the bytes have
  // left; ENOTTY is accepted so that a plain file standing in for the port still succeeds.
  bool Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return ::tcdrain(fd_) == 0 || errno == ENOTTY;
  }

  // A failed FIONREAD is reported the same as nothing waiting: 0.
  std::size_t BytesWaiting() override {
    int waiting = 0;
    return ::ioctl(fd_, FIONREAD, &waiting) == 0 && waiting > 0 ? static_cast<std::size_t>(waiting) : 0;
  }

  // Returns at most count bytes and never waits, given VMIN and VTIME of 0; an error or no data
  // gives an empty string.
  std::string Read(std::size_t count) override {
    std::string bytes(count, '\0');
    ssize_t got;
    do {
      got = ::read(fd_, bytes.data(), count);
    } while (got < 0 && errno == EINTR);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
  }

 private:
  int fd_;
};

}  // namespace

// A COMn entry in the folder wins even as a dangling symlink; otherwise COM3 maps to /dev/ttyS2,
// and a number below 1 gives "".
std::string SerialDevicePath(const std::string& name, const std::string& folder) {
  const int number = SerialPortNumber(name);
  if (number < 1) return "";
  std::error_code error;
  const std::filesystem::path local = std::filesystem::path(folder) / ("COM" + std::to_string(number));
  if (std::filesystem::exists(local, error) || std::filesystem::is_symlink(local, error)) return local.string();
  return "/dev/ttyS" + std::to_string(number - 1);
}

std::unique_ptr<SerialPort> OpenSerialPort(const std::string& name, int baudRate, const std::string& folder) {
  const std::string path = SerialDevicePath(name, folder);
  speed_t speed;
  if (path.empty() || !SpeedOf(baudRate, speed)) return nullptr;
  // Non-blocking only for the open itself: a port without carrier would hold it.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // Wrapped at once so that each failed step below closes the descriptor through the destructor.
  auto port = std::make_unique<PosixSerialPort>(fd);
  // One program at a time, as Windows gives a COM port to one opener only.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return nullptr;
  termios settings{};
  if (::tcgetattr(fd, &settings) != 0) return nullptr;
  ::cfmakeraw(&settings);
  // 8 data bits, no parity, one stop bit and no hardware flow control; CLOCAL ignores the modem
  // lines and CREAD turns the receiver on.
  settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  settings.c_cflag |= CS8 | CLOCAL | CREAD;
  // No XON/XOFF software flow control either, so those bytes pass through as data.
  settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  // Reads return what is waiting at once; the link asks only for waiting bytes.
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  if (::cfsetispeed(&settings, speed) != 0 || ::cfsetospeed(&settings, speed) != 0) return nullptr;
  if (::tcsetattr(fd, TCSANOW, &settings) != 0) return nullptr;
  // Clearing O_NONBLOCK makes writes block until accepted.
  if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) return nullptr;
  return port;
}

}  // namespace platform
