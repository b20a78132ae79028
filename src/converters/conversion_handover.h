// How a converted file reaches the native input folder exactly once, also when the
// server dies at any point of it. Everything the conversion produces is first written
// into a staging folder inside SERVERDIR (no scan looks into subfolders), then one
// record naming every step is written in one step: from then on the conversion counts
// as made. The steps (native files renamed into SERVERDIR, files deleted, answers
// published, the input archived) can each be run again without harm, so a conversion
// interrupted after its record is finished at the next start, and one interrupted
// before it is made again from its input, which is still in its folder.
#pragma once

#include <string>
#include <vector>

#include "server/server.h"

namespace zorvane {

struct ConvertedFile {
  struct Output {
    std::string path;  // where it goes
    std::string bytes;
  };
  std::string input;        // the input file
  std::string inputFolder;  // its input folder (ends with the separator), whose Backup receives it
  std::vector<Output> queued;           // native files for SERVERDIR, in order
  std::vector<std::string> deletions;   // files deleted once the native files are queued
  std::vector<Output> answers;          // published in order after that, each in one step
  std::vector<std::string> cleanMasks;  // then every file matching these path masks ("<folder><sep>*.ext") is deleted
};

// The conversion is recorded and handed over; false when it could not be recorded
// (logged), the input then stays for a later pass.
bool HandOverConversion(Server& server, const ConvertedFile& converted);

// The first half of HandOverConversion: the files staged and the record written, no
// step run yet. False (logged, nothing left behind) when that fails.
bool RecordConversion(Server& server, const ConvertedFile& converted);

inline constexpr std::size_t kAllSteps = static_cast<std::size_t>(-1);

// Runs the steps of a recorded conversion, from its first (each one done before is
// skipped or repeated without harm), the archive of the input and the removal of the
// record being the last two; at most maxSteps of them (a caller that must stop between
// two steps). True when no conversion is left recorded. One that cannot be finished yet
// (a native file of that name still waits in SERVERDIR, the archive copy fails) stays
// recorded and holds later conversions back, with one log line.
bool FinishPendingConversion(Server& server, std::size_t maxSteps = kAllSteps);

// The staging folder of conversions: "<SERVERDIR>.conversie".
std::string ConversionStagingFolder(const Server& server);

}  // namespace zorvane
