// The printer's state on disk: "state.txt" in the printer's folder, one record per
// line, fields separated by tabs (tab, line feed, carriage return and backslash
// inside a field are written \t \n \r \\), ending with the line "end" so that a
// cut file is never mistaken for a whole one. Records:
//   vprinter-state 1 | fiscalized 0/1 | factory, fmnumber, taxid, registration <text>
//   fiscalizedtime, port, baud, clockoffset, counter, receiptnumber, lastz, drawer <n>
//   rate <group 1-8> <hundredths> | paytype <0-9> <name> <rate> | operator <1-20> <name> <password>
//   header <0-5> <text> | display <0-1> <text>
//   day <start> <receipts> <cash in> <cash out> <voids> <adjustments>
//   dayvat <8 sums> | daypay <10 sums> | article <key> <qty> <value> | opreg, dept <n> <qty> <value>
//   fm <z> <time> <receipts> <8 VAT sums> <10 payment sums>
//   doc|open <kind> <number> <receipt number> <z period> <time> <operator> <power down>
//     followed by its line <text>, item <kind> <name> <unit> <vat> <dept> <price> <qty> <adj> <value>
//     and pay <type> <amount> records
// Writing goes to a temporary file in the same folder that is then renamed over
// the state, so a process killed at any moment leaves the old or the new state.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "vprinter/model.h"

namespace vprinter {

std::string SerializeState(const PrinterState& state);
// The same text with the journal's records given: journalText is what SerializeJournal
// gives for state.journal.
std::string SerializeState(const PrinterState& state, std::string_view journalText);
// The records of the journal's documents from index first on.
std::string SerializeJournal(const std::vector<Document>& journal, std::size_t first = 0);
bool ParseState(const std::string& text, PrinterState& state);

// Reads the state of the folder; a folder without a state gives a fresh printer.
// False when the state file exists but cannot be read or is damaged.
bool LoadState(const std::filesystem::path& folder, PrinterState& state);
// Replaces the state atomically; false when it could not be written.
bool SaveState(const std::filesystem::path& folder, const PrinterState& state);

// Writes text to folder/name through a temporary file renamed over it; written (when
// given) receives the version of the file written (an empty one when it is unknown).
bool WriteFileAtomically(const std::filesystem::path& folder, const std::string& name, const std::string& text,
                         platform::FileVersion* written = nullptr);
bool ReadWholeFile(const std::filesystem::path& path, std::string& text);

inline constexpr const char* kStateFileName = "state.txt";

}  // namespace vprinter
