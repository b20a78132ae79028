/*
 * Makes a finished conversion survive a crash. RecordConversion writes each receipt, answer and
 * command file into a hidden staging folder under SERVERDIR, then a record listing the input, its
 * MD5, the archive target and an ordered list of steps. FinishPendingConversion reads that record
 * and replays the steps from the first on each call; each step checks whether it already took
 * effect, and the replay stops at the first one that must wait. Once every step is done it deletes
 * the record and the staging folder. Startup calls FinishPendingConversion before any scan, and
 * Server::noConversionIn caches a staging path known to be absent.
 */
#include "converters/conversion_handover.h"

#include <algorithm>
#include <vector>

#include "converters/converter_input.h"
#include "converters/fprwin_answer.h"
#include "converters/kept_inputs.h"
#include "platform/files.h"
#include "platform/md5.h"
#include "platform/paths.h"
#include "receipts/answers.h"
#include "receipts/archive.h"
#include "receipts/native_text.h"
#include "server/text.h"

namespace zorvane {
namespace {

// The record's file name inside the staging folder; its presence is what makes a staged conversion
// count.
constexpr const char* kRecordName = "conversie";
constexpr char kTab = '\t';

// One step of a recorded conversion: "<kind>=<a>" or "<kind>=<a><TAB><b>".
struct Step {
  // The text before the '=' on the record line; RunStep treats a kind it does not know as Done.
  std::string kind;  // queue, delete, pause, publish, fprwin, clean, archiveinput, copyinput,
                     // deleteinput, keepinput, wait
  std::string first;
  // Empty when the line had no tab; RecordText then writes no tab, so a step reads back the same
  // either way.
  std::string second;
};

// Everything a replay needs: the input path, its MD5 when converted, where its archived copy goes,
// and the steps in the order they must run.
struct Record {
  std::string input;
  std::string fingerprint;
  std::string archive;
  std::vector<Step> steps;
};

// Waiting stops the replay; the record stays, and the next call starts again from the first step.
enum class StepResult { Done, Waiting };

std::string Sep() { return std::string(1, platform::PathSeparator()); }

std::string RecordPath(const Server& server) { return ConversionStagingFolder(server) + Sep() + kRecordName; }

// Key=value lines ended by CR LF; a queue step, for example, gives "queue=" then the staged path,
// a tab and the queue target.
std::string RecordText(const Record& record) {
  std::string text =
      "input=" + record.input + "\r\nmd5=" + record.fingerprint + "\r\narchive=" + record.archive + "\r\n";
  for (const Step& step : record.steps) {
    text.append(step.kind).append(1, '=').append(step.first);
    if (!step.second.empty()) text.append(1, kTab).append(step.second);
    text.append("\r\n");
  }
  return text;
}

// Lines without '=' are skipped, and any key other than input, md5 or archive becomes a step, in
// file order; the read fails when no input is named.
bool ReadRecord(const Server& server, Record& record) {
  std::string bytes;
  if (!platform::ReadWholeFile(platform::PathOf(RecordPath(server)), bytes)) return false;
  for (const std::string& line : SplitNativeLines(bytes)) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    if (key == "input") {
      record.input = value;
    } else if (key == "md5") {
      record.fingerprint = value;
    } else if (key == "archive") {
      record.archive = value;
    } else {
      // With no tab, substr(0, npos) keeps the whole value as the first field.
      const std::size_t tab = value.find(kTab);
      record.steps.push_back({key, value.substr(0, tab), tab == std::string::npos ? "" : value.substr(tab + 1)});
    }
  }
  return !record.input.empty();
}

// What an unfinished conversion waits for is logged once, until it is finished.
constexpr const char* kWaitSubject = "<conversie>";

// All waits share one subject, so a repeated wait is logged once until EndWaiting clears it after
// a full replay.
void LogWaiting(Server& server, const std::string& text) { LogWaitingOnce(server, kWaitSubject, text); }

// The input as converted is still in its folder: not yet archived or deleted, and not
// replaced by a new file of its name.
bool InputAsConverted(const Record& record) {
  const platform::Path input = platform::PathOf(record.input);
  // A differing MD5 means a new file of the same name now stands there; it is neither archived nor
  // deleted as this input.
  return platform::FileExists(input) && platform::Md5OfFile(input) == record.fingerprint;
}

// The input is archived (copied, and deleted unless kept) unless that happened before.
StepResult ArchiveInput(Server& server, const Record& record, bool keep) {
  // A gone or replaced input counts as done, so a replay after archiving does not copy again.
  if (!InputAsConverted(record)) return StepResult::Done;
  // With keep only a copy is made; otherwise success is CopyIntoArchive returning 0.
  if (keep ? platform::CopyFileTo(platform::PathOf(record.input), platform::PathOf(record.archive), true)
           : CopyIntoArchive(record.input, record.archive) == 0)
    return StepResult::Done;
  LogWaiting(server, "Fisierul " + record.input + " nu poate fi arhivat in " + record.archive + "; se reia");
  return StepResult::Waiting;
}

StepResult DeleteInput(Server& server, const Record& record) {
  // A missing or replaced input is done; a failed delete waits and is tried again on the next
  // replay.
  if (!InputAsConverted(record) || platform::ForceDelete(platform::PathOf(record.input))) return StepResult::Done;
  LogWaiting(server, "Fisierul " + record.input + " nu poate fi sters; se reia");
  return StepResult::Waiting;
}

// The folder is the mask up to and including its last separator; matching files there are deleted,
// subfolders are left, and failures are ignored.
void DeleteMatching(const std::string& mask) {
  const std::string folder = mask.substr(0, mask.rfind(platform::PathSeparator()) + 1);
  std::vector<platform::DirEntry> entries;
  if (!platform::ListDirectory(platform::PathOf(folder), platform::FileNameOf(mask), entries)) return;
  for (const platform::DirEntry& entry : entries)
    if (!entry.isDirectory) platform::ForceDelete(platform::PathOf(folder + entry.name));
}

// Each step may have run before (the server died after it): it is then skipped or
// repeated without harm.
StepResult RunStep(Server& server, const Record& record, const Step& step) {
  const platform::Path first = platform::PathOf(step.first);
  if (step.kind == "queue") {
    if (!platform::FileExists(first)) return StepResult::Done;  // queued before
    // A failed rename leaves the file staged and stops the replay here, so no later step runs
    // ahead of this receipt.
    if (platform::RenameFile(first, platform::PathOf(step.second))) return StepResult::Done;
    LogWaiting(server, "Fisierul " + step.second + " nu poate fi pus in coada (exista deja?); conversia fisierului " +
                           record.input + " asteapta");
    return StepResult::Waiting;
  }
  // Later steps are held until the receipt queued at this path no longer exists.
  if (step.kind == "wait") {
    if (!platform::FileExists(first)) return StepResult::Done;
    LogWaiting(server, "Conversia fisierului " + record.input + " asteapta tiparirea bonului " + step.first +
                           " inainte de comenzile urmatoare");
    return StepResult::Waiting;
  }
  if (step.kind == "publish" || step.kind == "fprwin") {
    std::string bytes;
    if (!platform::ReadWholeFile(first, bytes)) return StepResult::Done;  // published before
    if (step.kind == "fprwin") {
      WriteFprWinAnswer(server, step.second, bytes, FprWinStaging::Renamed);
    } else if (!PublishAnswer(server, step.second, bytes)) {
      server.log.WriteLog("Raspunsul " + step.second + " nu poate fi scris");
    }
    // The staged copy goes even when publishing failed, so a failed answer is logged once and not
    // tried again.
    platform::ForceDelete(first);
    return StepResult::Done;
  }
  // Delete, pause and clean ignore failures and always count as done; a replay after a crash
  // repeats a pause in full.
  if (step.kind == "delete") platform::ForceDelete(first);
  if (step.kind == "pause") server.clock.SleepMs(IntegerValue(step.first));
  if (step.kind == "clean") DeleteMatching(step.first);
  if (step.kind == "archiveinput") return ArchiveInput(server, record, false);
  if (step.kind == "copyinput") return ArchiveInput(server, record, true);
  if (step.kind == "deleteinput") return DeleteInput(server, record);
  // The input and its MD5 are noted as converted; until that succeeds the replay waits here.
  if (step.kind == "keepinput" && !RememberKeptInput(server, record.input, record.fingerprint)) {
    LogWaiting(server, "Fisierul pastrat " + record.input + " nu poate fi notat ca fiind convertit; se reia");
    return StepResult::Waiting;
  }
  return StepResult::Done;
}

}  // namespace

// Trailing separators are trimmed, so "Bonuri" with or without them gives the same staging folder.
std::string ConversionStagingFolder(const Server& server) {
  std::string folder = server.settings.SERVERDIR;
  while (!folder.empty() && folder.back() == platform::PathSeparator()) folder.pop_back();
  return folder + Sep() + ".conversie";
}

// True when nothing is left pending; false while a step waits, while the record cannot be read, or
// when maxSteps stopped the replay.
bool FinishPendingConversion(Server& server, std::size_t maxSteps) {
  const std::string stagingText = ConversionStagingFolder(server);
  // This staging path was found absent or removed before; no filesystem look is needed until
  // RecordConversion clears the cache.
  if (server.noConversionIn == stagingText) return true;
  const platform::Path staging = platform::PathOf(stagingText);
  if (!platform::IsDirectory(staging)) {
    server.noConversionIn = stagingText;
    return true;
  }
  Record record;
  const bool recorded = ReadRecord(server, record);
  // A record that is there but cannot be read just now (held by another program) still
  // counts: its staged files are kept.
  if (!recorded && platform::FileExists(platform::PathOf(RecordPath(server)))) {
    LogWaiting(server, "Inregistrarea conversiei " + RecordPath(server) + " nu poate fi citita; se reia");
    return false;
  }
  if (recorded) {
    std::size_t run = 0;
    for (const Step& step : record.steps)
      if (run++ == maxSteps || RunStep(server, record, step) == StepResult::Waiting) return false;
    if (run == maxSteps) return false;
    EndWaiting(server, kWaitSubject);
  }
  // A folder without a record holds a conversion that never counted: its input is
  // still in its folder and is converted again.
  platform::ForceDelete(platform::PathOf(RecordPath(server)));
  // If the tree cannot be removed the cache stays unset and the next call looks again; nothing is
  // pending, so true is still returned.
  if (!platform::RemoveTree(staging)) return true;
  server.noConversionIn = stagingText;
  return true;
}

bool HandOverConversion(Server& server, const ConvertedFile& converted) {
  if (!RecordConversion(server, converted)) return false;
  // Recorded: what cannot be finished now is finished at a later pass.
  FinishPendingConversion(server);
  return true;
}

bool RecordConversion(Server& server, const ConvertedFile& converted) {
  const std::string staging = ConversionStagingFolder(server);
  // The staging folder is about to exist again, so the absent-folder cache must not skip the next
  // replay.
  server.noConversionIn.clear();
  // Whatever an earlier staging folder held is removed before new files are staged in it.
  platform::RemoveTree(platform::PathOf(staging));
  // Logged once while the same input keeps failing so.
  const std::string subject = "<inregistrare>" + converted.input;
  if (!platform::MakeDirectory(platform::PathOf(staging))) {
    LogWaitingOnce(server, subject, "Dosarul " + staging + " nu poate fi creat; " + converted.input + " se reia");
    return false;
  }
  platform::SetFileAttributes(platform::PathOf(staging), platform::AttrHidden);

  Record record;
  record.input = converted.input;
  record.fingerprint = platform::Md5OfFile(platform::PathOf(converted.input));
  record.archive = ArchiveCopyTarget(server, converted.input, converted.inputFolder);
  int staged = 0;
  // An empty MD5, from an unreadable input, makes written false, so the record is never written.
  bool written = !record.fingerprint.empty();
  // Each output is staged as a numbered file (1, 2, ...) whose step names the staged path and the
  // final target; a failed write clears written but staging goes on.
  auto stage = [&](const ConvertedFile::Output& output, const char* kind) {
    const std::string path = staging + Sep() + std::to_string(++staged);
    written = written && platform::WriteWholeFile(platform::PathOf(path), output.bytes);
    record.steps.push_back({kind, path, output.path});
  };
  for (const ConvertedFile::Output& output : converted.receipt) stage(output, "queue");
  for (const std::string& file : converted.deletions) record.steps.push_back({"delete", file, ""});
  auto pause = [&](int ms) {
    if (ms > 0) record.steps.push_back({"pause", std::to_string(ms), ""});
  };
  using Input = ConvertedFile::Input;
  const std::size_t answers = converted.answers.size();
  // Except for ArchivedAfterAnswers, the archive copy is made before any answer, right after the
  // receipts are queued and the deletions done.
  if (converted.inputGoes != Input::ArchivedAfterAnswers) record.steps.push_back({"copyinput", "", ""});
  if (converted.inputGoes == Input::CopiedAndKept) record.steps.push_back({"keepinput", "", ""});
  // A FprWin input is deleted after the first answer.
  const std::size_t deleteAfter = converted.inputGoes == Input::CopiedThenDeleted ? std::min<std::size_t>(answers, 1)
                                                                                  : static_cast<std::size_t>(-1);
  auto deleteInput = [&] {
    pause(converted.pauseBeforeInputDeleteMs);
    record.steps.push_back({"deleteinput", "", ""});
  };
  // The pause before answers is recorded only when there is at least one answer.
  if (answers > 0) pause(converted.pauseBeforeAnswersMs);
  for (std::size_t i = 0; i < answers; ++i) {
    if (i == deleteAfter) deleteInput();
    const ConvertedFile::Output& answer = converted.answers[i];
    stage(answer, answer.fprWin ? "fprwin" : "publish");
    pause(answer.pauseAfterMs);
  }
  if (answers == deleteAfter) deleteInput();
  for (const std::string& mask : converted.cleanMasks) record.steps.push_back({"clean", mask, ""});
  if (converted.inputGoes == Input::ArchivedAfterAnswers) record.steps.push_back({"archiveinput", "", ""});
  // One wait step per receipt, only when command files follow, so the commands are queued only
  // after every receipt has left its queue path.
  for (const ConvertedFile::Output& output : converted.receipt)
    if (!converted.commands.empty()) record.steps.push_back({"wait", output.path, ""});
  for (const ConvertedFile::Output& output : converted.commands) stage(output, "queue");

  // The record is the point from which the conversion counts: written whole, then renamed.
  if (!written || !platform::ReplaceWholeFile(platform::PathOf(RecordPath(server)), RecordText(record))) {
    platform::RemoveTree(platform::PathOf(staging));
    LogWaitingOnce(server, subject,
                   "Conversia fisierului " + converted.input + " nu poate fi inregistrata in " + staging + "; se reia");
    return false;
  }
  // Clears the once-only failure message for this input now that the record stands.
  EndWaiting(server, subject);
  return true;
}

}  // namespace zorvane
