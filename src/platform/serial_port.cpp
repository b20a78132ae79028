/*
 * Reads the port number from "COM", in either case, plus one to three digits; anything else, and
 * "COM0", gives 0.
 */
#include "platform/serial_port.h"

namespace platform {

int SerialPortNumber(const std::string& name) {
  if (name.size() < 4 || name.size() > 6) return 0;
  for (std::size_t i = 0; i < 3; ++i) {
    if ((name[i] | 0x20) != "com"[i]) return 0;
  }
  int number = 0;
  for (std::size_t i = 3; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    number = number * 10 + (name[i] - '0');
  }
  return number;
}

}  // namespace platform
