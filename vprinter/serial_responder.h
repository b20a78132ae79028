// The printer's side of the direct serial link: it takes command frames out of the
// received bytes and answers journal reads with the text of the documents.
//
// Frame: 0x02, length byte (0x22 + command characters), 0x21, the command, two
// checksum bytes (0x30 + the high and the low four bits of the XOR of the length
// byte to the last command byte), 0x0A. Bytes outside a valid frame are dropped.
//
// "|J0;N;<first>;<last>;" reads the journal documents numbered first..last. The
// answer has one record per printed line: 0x02 'S' and two digits counting the
// records (from 01, after 99 again 00), the line in Windows-1250, two check bytes
// (0x30 + the high and low four bits of the XOR of the line's bytes) and 0x0A;
// then the closing record 0x02 '%' 0x03. A command the printer does not know, or
// a range without documents, is answered with 0x0A and the closing record alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vprinter/model.h"

namespace vprinter {

class FrameReader {
 public:
  void Add(std::string_view bytes) { pending_ += bytes; }
  // The command of the next whole, valid frame received; nothing until one is.
  std::optional<std::string> Next();

 private:
  std::string pending_;
};

// The bytes the printer sends back for a command.
std::string SerialAnswer(const PrinterState& state, const std::string& command);

}  // namespace vprinter
