// How a converted file reaches the native input folder exactly once, also when the
// server dies at any point of it. Everything the conversion produces is first written
// into a staging folder inside SERVERDIR (no scan looks into subfolders), then one
// record naming every step is written in one step: from then on the conversion counts
// as made. The steps (native files renamed into SERVERDIR, files deleted, answers
// published, the input archived) can each be run again without harm, so a conversion
// interrupted after its record is finished at the next start, and one interrupted
// before it is made again from its input, which is still in its folder.
// The command files of a conversion (cash, reports) are queued only once its receipt
// has left SERVERDIR: the scan takes the files of a folder in no set order, and a Z
// report taken first would close the day before the receipt that preceded it.
#pragma once

#include <string>
#include <vector>

#include "server/server.h"

namespace zorvane {

struct ConvertedFile {
  struct Output {
    std::string path;  // where it goes
    std::string bytes;
    int pauseAfterMs = 0;  // an answer: the pause after it is published
    bool fprWin = false;   // an answer published as FprWin's (WriteFprWinAnswer)
  };
  // Where the input goes. By default it is archived (copied into its Backup and
  // deleted) after the answers. A FprWin input is copied into its Backup before the
  // answers and deleted after the first of them and pauseBeforeInputDeleteMs, or kept
  // in its folder and remembered as converted (kept_inputs.h).
  enum class Input { ArchivedAfterAnswers, CopiedThenDeleted, CopiedAndKept };
  std::string input;                    // the input file
  std::string inputFolder;              // its input folder (ends with the separator), whose Backup receives it
  std::vector<Output> receipt;          // the native receipt file, when there is one
  std::vector<Output> commands;         // native command files, queued in order after the receipt
  std::vector<std::string> deletions;   // files deleted once the receipt is queued
  int pauseBeforeAnswersMs = 0;         // the pause before the first answer
  std::vector<Output> answers;          // published in order after that, each in one step
  std::vector<std::string> cleanMasks;  // then every file matching these path masks ("<folder><sep>*.ext") is deleted
  Input inputGoes = Input::ArchivedAfterAnswers;
  int pauseBeforeInputDeleteMs = 0;
};

// The conversion is recorded and handed over; false when it could not be recorded
// (logged), the input then stays for a later pass.
bool HandOverConversion(Server& server, const ConvertedFile& converted);

// The first half of HandOverConversion: the files staged and the record written, no
// step run yet. False (logged, nothing left behind) when that fails.
bool RecordConversion(Server& server, const ConvertedFile& converted);

inline constexpr std::size_t kAllSteps = static_cast<std::size_t>(-1);

// Runs the steps of a recorded conversion, from its first (each one done before is
// skipped or repeated without harm): the receipt queued, the deletions, the answers,
// the clean-up, the input archived (a FprWin input: copied before the answers, then
// deleted or kept), then (after its receipt has left SERVERDIR) the command files
// queued, and the record removed; at most maxSteps of them (a caller that
// must stop between two steps). True when no conversion is left recorded. One that
// cannot go on yet (its receipt not yet printed, a native file of that name still in
// SERVERDIR, the archive copy failing) stays recorded and holds later conversions back;
// what it waits for is logged once. The operator loop runs it after every scan.
bool FinishPendingConversion(Server& server, std::size_t maxSteps = kAllSteps);

// The staging folder of conversions: ".conversie" inside SERVERDIR.
std::string ConversionStagingFolder(const Server& server);

}  // namespace zorvane
