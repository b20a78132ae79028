/*
 * Opens a COMn device as a raw 8-bit, no-parity, one-stop-bit binary line with no flow control,
 * and wraps its handle in a SerialPort whose destructor closes it. OpenSerialPort sets the
 * buffers, line state and time-outs in turn, and any failing step returns null. Write loops until
 * every byte is sent or a call fails. Read blocks for the bytes it asks for, and BytesWaiting
 * reports the input queue so a caller can ask only for what is there.
 */
#include <windows.h>

#include "platform/serial_port.h"
#include "platform/win32/wide_text.h"

namespace platform {

namespace {

constexpr DWORD kBufferSize = 1048576;

class WindowsSerialPort : public SerialPort {
 public:
  explicit WindowsSerialPort(HANDLE handle) : handle_(handle) {}
  ~WindowsSerialPort() override { CloseHandle(handle_); }
  WindowsSerialPort(const WindowsSerialPort&) = delete;
  WindowsSerialPort& operator=(const WindowsSerialPort&) = delete;

  bool Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      DWORD written = 0;
      // A write of zero bytes counts as failure, so the loop cannot spin without progress.
      if (!WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) || written == 0) {
        return false;
      }
      bytes.remove_prefix(written);
    }
    return true;
  }

  std::size_t BytesWaiting() override {
    DWORD errors = 0;
    COMSTAT status{};
    // A failed status query reports 0 bytes waiting.
    return ClearCommError(handle_, &errors, &status) ? status.cbInQue : 0;
  }

  std::string Read(std::size_t count) override {
    std::string bytes(count, '\0');
    DWORD got = 0;
    // A failed read returns an empty string.
    if (!ReadFile(handle_, bytes.data(), static_cast<DWORD>(count), &got, nullptr)) got = 0;
    bytes.resize(got);
    return bytes;
  }

 private:
  HANDLE handle_;
};

}  // namespace

std::string SerialDevicePath(const std::string& name, const std::string&) {
  const int number = SerialPortNumber(name);
  return number < 1 ? "" : "\\\\.\\COM" + std::to_string(number);
}

std::unique_ptr<SerialPort> OpenSerialPort(const std::string& name, int baudRate, const std::string& folder) {
  const std::string path = SerialDevicePath(name, folder);
  if (path.empty() || baudRate <= 0) return nullptr;
  // Share mode 0 opens the port for this handle alone.
  HANDLE handle = CreateFileW(win32::Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  // The port object is made before the setup calls, so each early return below still closes the
  // handle through its destructor.
  auto port = std::make_unique<WindowsSerialPort>(handle);
  if (!SetupComm(handle, kBufferSize, kBufferSize)) return nullptr;
  DCB line{};
  line.DCBlength = sizeof line;
  if (!GetCommState(handle, &line)) return nullptr;
  line.BaudRate = static_cast<DWORD>(baudRate);
  line.ByteSize = 8;
  line.Parity = NOPARITY;
  line.StopBits = ONESTOPBIT;
  line.fBinary = TRUE;
  line.fParity = FALSE;
  line.fOutxCtsFlow = FALSE;
  line.fOutxDsrFlow = FALSE;
  // DTR and RTS stay raised for as long as the port is open.
  line.fDtrControl = DTR_CONTROL_ENABLE;
  line.fRtsControl = RTS_CONTROL_ENABLE;
  line.fDsrSensitivity = FALSE;
  line.fOutX = FALSE;
  line.fInX = FALSE;
  line.fNull = FALSE;
  line.fAbortOnError = FALSE;
  if (!SetCommState(handle, &line)) return nullptr;
  // All five time-outs 0: a read waits for the bytes it asks for, and the link asks
  // only for those reported waiting.
  COMMTIMEOUTS timeouts{};
  if (!SetCommTimeouts(handle, &timeouts)) return nullptr;
  return port;
}

}  // namespace platform
