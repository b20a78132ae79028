// Faults injected into the printer, kept in "faults.txt" in the printer's folder
// and read before every call, so a running program sees a change at once:
//   offline                      every call fails with "no answer"; GetFactoryNumber is empty
//   paper-out                    printing fails with "no paper" and the status shows it
//   power-cut-after <n>          n more calls run, the next one finds the power cut: it fails
//                                with "no answer", an open fiscal receipt stays open with its
//                                power-down flag, an open non-fiscal receipt is closed; once
//   error <member> <code> <n>    the n-th call of member from now fails with code; once
//   delay <ms>                   every call takes ms milliseconds longer
// Calls are calls that reach the printer: errorCode, GetErrorString, zfpLibVersion,
// zfpType, Setup and SetAutoBusyWait are the library's own and neither fail nor count.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vprinter {

struct MemberError {
  std::string member;  // as given; matched without regard to case
  int code = 0;
  int remaining = 0;  // calls of the member until it fails (1 = the next one)
};

struct Faults {
  bool offline = false;
  bool paperOut = false;
  int powerCutAfter = -1;  // -1 = none
  std::vector<MemberError> errors;
  int delayMs = 0;

  bool operator==(const Faults&) const = default;
};

bool operator==(const MemberError& a, const MemberError& b);

std::string SerializeFaults(const Faults& faults);
bool ParseFaults(const std::string& text, Faults& faults);
// Missing file = no faults; false for a damaged file.
bool LoadFaults(const std::filesystem::path& folder, Faults& faults);
bool SaveFaults(const std::filesystem::path& folder, const Faults& faults);

inline constexpr const char* kFaultsFileName = "faults.txt";

}  // namespace vprinter
