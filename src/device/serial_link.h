// The direct serial link to the printer, used to read electronic-journal text
// past the vendor library: open the port found at start-up, send framed commands,
// collect the answer bytes as hexadecimal text, close the port again. The caller
// closes the link before the vendor library uses the port again.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "server/server.h"

namespace zorvane {

// The answer is complete once its text holds these bytes (line feed, start of the
// closing record).
inline constexpr const char* kSerialAnswerEnd = "0A 02 25";
// A printer that sends nothing more for this long without having completed its
// answer is given up on, so a silent printer cannot hold the server.
inline constexpr int kSerialAnswerTimeoutMs = 10000;
// A port that keeps sending without ever ending the answer (a wrong baud rate, another
// device on the line) is given up on after this long in all, or once it has sent this
// many bytes, far more than the longest journal document (a Z report's text).
inline constexpr int kSerialAnswerTotalMs = 60000;
inline constexpr std::size_t kSerialAnswerMaxBytes = 1024 * 1024;

// The printer's frame of a command: 0x02, the length byte (0x22 + characters),
// 0x21, the command bytes, the XOR of the length to the last command byte as two
// bytes 0x30 + high and low four bits, 0x0A.
std::string SerialFrame(std::string_view command);

// Appends received bytes to an answer text: each non-zero byte as two upper-case
// hexadecimal digits and a blank.
void AppendAnswerText(std::string& text, std::string_view bytes);

// Opens the port server.device.portName at server.device.baudRate (closing an open
// link first). A port that cannot be opened shows "Configurare COM/PORT Incorecta"
// and ends the server.
void OpenSerialLink(Server& server);

// Sends the closing bytes 0x18 0x17 0x04, drops what is waiting and closes the
// port; nothing when the link is not open.
void CloseSerialLink(Server& server);

// Sends one command and returns the answer text, which ends with a blank. Empty
// (nothing) when the link is not open, the write fails, the answer stays incomplete
// for kSerialAnswerTimeoutMs without a byte, for kSerialAnswerTotalMs in all or past
// kSerialAnswerMaxBytes; the log then says which.
std::optional<std::string> SendSerialCommand(Server& server, const std::string& command);

}  // namespace zorvane
