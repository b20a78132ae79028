/*
 * Turns the fault settings into the line-based text of faults.txt and back, and loads or saves
 * that file in a printer folder. SerializeFaults writes one line for each active setting, in a
 * fixed order, and ParseFaults reads those lines back. LoadFaults treats an absent file as no
 * faults.
 */
#include "vprinter/faults.h"

#include <sstream>
#include <system_error>

#include "vprinter/state_file.h"

namespace vprinter {

// The defaulted equality of Faults needs this, because it compares its vector of errors element by
// element.
bool operator==(const MemberError& a, const MemberError& b) {
  return a.member == b.member && a.code == b.code && a.remaining == b.remaining;
}

std::string SerializeFaults(const Faults& faults) {
  std::ostringstream out;
  if (faults.offline) out << "offline\n";
  if (faults.paperOut) out << "paper-out\n";
  if (faults.powerCutAfter >= 0) out << "power-cut-after " << faults.powerCutAfter << "\n";
  for (const MemberError& e : faults.errors) out << "error " << e.member << " " << e.code << " " << e.remaining << "\n";
  if (faults.delayMs > 0) out << "delay " << faults.delayMs << "\n";
  return out.str();
}

// Parses into a fresh Faults and copies it out only at the end, so a damaged text leaves the
// caller's value untouched.
bool ParseFaults(const std::string& text, Faults& faults) {
  Faults parsed;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Strips the carriage return from a file saved with Windows line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream fields(line);
    std::string key;
    // Blank lines are skipped, and words after the expected numbers on a line are not checked.
    if (!(fields >> key)) continue;
    if (key == "offline") {
      parsed.offline = true;
    } else if (key == "paper-out") {
      parsed.paperOut = true;
    } else if (key == "power-cut-after") {
      if (!(fields >> parsed.powerCutAfter) || parsed.powerCutAfter < 0) return false;
    } else if (key == "error") {
      // Error lines accumulate, while a repeated power-cut-after or delay line overrides the
      // earlier one.
      MemberError e;
      if (!(fields >> e.member >> e.code >> e.remaining) || e.remaining < 1) return false;
      parsed.errors.push_back(e);
    } else if (key == "delay") {
      if (!(fields >> parsed.delayMs) || parsed.delayMs < 0) return false;
    } else {
      return false;
    }
  }
  faults = parsed;
  return true;
}

bool LoadFaults(const std::filesystem::path& folder, Faults& faults) {
  std::error_code ec;
  std::filesystem::path path = folder / kFaultsFileName;
  // If existence cannot be determined, ec is set and the file is treated as absent.
  if (!std::filesystem::exists(path, ec)) {
    faults = Faults();
    return true;
  }
  std::string text;
  return ReadWholeFile(path, text) && ParseFaults(text, faults);
}

bool SaveFaults(const std::filesystem::path& folder, const Faults& faults) {
  return WriteFileAtomically(folder, kFaultsFileName, SerializeFaults(faults));
}

}  // namespace vprinter
