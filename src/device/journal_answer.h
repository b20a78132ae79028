// The printer's answer to a journal read over the serial link, turned into the text
// of the document: the answer arrives as bytes written "02 53 41 " (two hexadecimal
// digits and a blank each).
#pragma once

#include <string>
#include <string_view>

namespace zorvane {

// From the first "02 53" on: bytes 0 dropped, byte 10 a line end (CR LF), every other
// byte the character of that code in the ANSI code page; a last field without its
// blank is not read. Of each complete line the first 4 and the last 2 characters are
// framing and are dropped. The result is UTF-8, every line ended by CR LF.
std::string DecodeJournalAnswer(std::string_view answer);

}  // namespace zorvane
