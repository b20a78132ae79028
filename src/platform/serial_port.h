// A serial port for the direct link to the printer: 8 data bits, no parity, one
// stop bit, no handshake, 1 MiB buffers, and reads that take only what is waiting.
//
// Port names are "COM" + number. Windows opens "\\.\COMn". Linux has no COM names:
// "COMn" is the file or symbolic link "COMn" in the given folder when one exists
// there (a test links a pseudo-terminal under that name), otherwise the n-th
// serial device "/dev/ttyS<n-1>" ("COM1" is /dev/ttyS0). Windows ignores the folder.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class SerialPort {
 public:
  virtual ~SerialPort() = default;  // closes the port
  // Writes all bytes; false when the port refused them.
  virtual bool Write(std::string_view bytes) = 0;
  // How many received bytes are waiting to be read.
  virtual std::size_t BytesWaiting() = 0;
  // Reads up to count bytes of those waiting, never waiting for more.
  virtual std::string Read(std::size_t count) = 0;
};

// Opens the port exclusively at the baud rate with the line settings above and all
// time-outs 0. Bytes that arrived before the open are kept (the peer may have
// written before this side opened; the link's close drops leftovers). Null when it cannot be
// opened (no such port, held by another program, a baud rate the port refuses).
std::unique_ptr<SerialPort> OpenSerialPort(const std::string& name, int baudRate, const std::string& folder);

// The number n of a port name "COMn" (any case), or 0 when the name is not one.
int SerialPortNumber(const std::string& name);

// The device path that "COMn" names (see above): "\\.\COMn" on Windows; empty
// when the name is not "COM" + a number from 1.
std::string SerialDevicePath(const std::string& name, const std::string& folder);

}  // namespace platform
