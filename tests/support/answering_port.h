// A scripted serial port for the tests of the direct serial link: it answers every
// frame written to it with the same bytes and keeps what was written. An endless one
// stands for a line that never stops sending (a wrong baud rate, another device): once
// a frame has been written, the same bytes are waiting again at every look.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/serial_port.h"

namespace testing_support {

class AnsweringPort : public platform::SerialPort {
 public:
  // answer: the bytes to give after each frame (nothing when empty); written receives
  // every write, frames and closing bytes alike.
  AnsweringPort(std::string answer, std::vector<std::string>& written, bool endless = false);
  bool Write(std::string_view bytes) override;
  std::size_t BytesWaiting() override;
  std::string Read(std::size_t count) override;

 private:
  std::string answer_;
  bool endless_;
  bool asked_ = false;
  std::string waiting_;
  std::vector<std::string>& written_;
};

// The command texts of the frames among the writes (length and checksum bytes and the
// closing bytes left out).
std::vector<std::string> Frames(const std::vector<std::string>& written);

}  // namespace testing_support
