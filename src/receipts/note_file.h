// The note folder: a point-of-sale program prints a non-fiscal note (a voucher, a
// message to the customer) by dropping a text file there. The VAT rates note of the
// device programming is printed the same way.
#pragma once

#include <string>

#include "server/server.h"

namespace zorvane {

// Prints the file as a non-fiscal note and archives it into NOTEDIR's Backup. The file
// is read like a native file: UTF-8 when it says so or reads as such, ANSI otherwise.
// Lines "%B%|data|type|n" print a barcode (its text too when n is not 0), lines
// "T|text" print text, any other line prints as it stands. Without a working printer
// the operator is told and the file stays for the next scan.
void PrintNoteFile(Server& server, const std::string& path);
// The same, archived into noteFolder's Backup (noteFolder ends with the separator):
// for a note written outside the scanned folder.
void PrintNoteFile(Server& server, const std::string& path, const std::string& noteFolder);

}  // namespace zorvane
