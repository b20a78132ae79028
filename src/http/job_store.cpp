/*
 * Keeps one record per idempotency key, held in memory in records_ and mirrored as a JSON file in
 * the store's folder, with every access behind a single mutex. Each public method takes the lock,
 * turns the key into a file stem with StemOf, and goes through ReadRecord and WriteRecord.
 * ClaimKey records a key and then moves its native file into SERVERDIR. NoteOutcome marks the
 * record done and wakes WaitForOutcome through changed_, and Close ends those waits. Lookups see
 * only what Ready loaded plus what was written after it, and Recover settles the keys left
 * unfinished by an earlier run.
 */
#include "http/job_store.h"

#include <chrono>
#include <utility>

#include "converters/converter_input.h"
#include "http/json.h"
#include "platform/files.h"
#include "receipts/native_text.h"
#include "server/text.h"

namespace zorvane {

namespace {

constexpr const char* kNativePrefix = "[HTTP]";
constexpr const char* kNativeExtension = ".txt";
// A key whose hash stem already belongs to another key probes "<hash>-1" up to "<hash>-9", ten
// stems in all, before StemOf gives up with an empty stem.
constexpr int kMostProbes = 10;
// Recover uses this to turn keepDays into seconds; for example, 7 days gives 604800.
constexpr std::int64_t kSecondsADay = 86400;

Json RecordJson(const Job& job) {
  return Json{{"key", job.key},
              {"kind", job.kind},
              {"request", job.requestHash},
              {"lines", job.lines},
              {"created", job.createdSeconds},
              {"done", job.done},
              {"failed", job.failed},
              {"error", job.error},
              {"zPeriod", job.zPeriod},
              {"number", job.number},
              {"counter", job.counter},
              {"totalCents", job.totalCents}};
}

// Every member is required with its exact type, and a missing or mistyped one throws inside the
// try, so the result is false. The file member is never stored, and Ready derives it from the
// stem.
bool JobFromJson(const Json& record, Job& job) {
  if (!record.is_object()) return false;
  try {
    job.key = record.at("key").get<std::string>();
    job.kind = record.at("kind").get<std::string>();
    job.requestHash = record.at("request").get<std::string>();
    job.lines = record.at("lines").get<std::vector<std::string>>();
    job.createdSeconds = record.at("created").get<std::int64_t>();
    job.done = record.at("done").get<bool>();
    job.failed = record.at("failed").get<bool>();
    job.error = record.at("error").get<std::string>();
    job.zPeriod = record.at("zPeriod").get<std::string>();
    job.number = record.at("number").get<std::int64_t>();
    job.counter = record.at("counter").get<std::int64_t>();
    job.totalCents = record.at("totalCents").get<std::int64_t>();
  } catch (const Json::exception&) {
    return false;
  }
  return true;
}

// The stem of a native file queued here ("[HTTP]<stem>.txt"); empty for any other file.
std::string StemOfNativeFile(const std::string& path) {
  const std::size_t slash = path.find_last_of(platform::PathSeparator());
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string prefix = kNativePrefix;
  const std::string extension = kNativeExtension;
  // The name must be longer than prefix plus extension, so "[HTTP].txt" gives an empty stem. For
  // "[HTTP]ab12.txt" (14 characters), the stem is substr(6, 14 - 6 - 4) = "ab12".
  if (name.size() <= prefix.size() + extension.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
    return {};
  return name.substr(prefix.size(), name.size() - prefix.size() - extension.size());
}

}  // namespace

JobStore::JobStore(std::string folder, std::string inputFolder, std::string printJournal, Log& log)
    : folder_(std::move(folder)),
      inputFolder_(std::move(inputFolder)),
      printJournal_(std::move(printJournal)),
      log_(log) {}

bool JobStore::Ready() {
  const platform::Path folder = platform::PathOf(folder_);
  // A failure here leaves records_ exactly as it was before the call.
  if (!platform::IsDirectory(folder) && !platform::MakeDirectory(folder)) {
    log_.WriteLog("HTTP: dosarul cererilor " + folder_ + " nu poate fi creat");
    return false;
  }
  const std::lock_guard lock(mutex_);
  // The map is rebuilt from the disk alone, so calling Ready again drops anything that only memory
  // held.
  records_.clear();
  std::vector<platform::DirEntry> records;
  platform::ListDirectory(folder, "*.json", records);
  for (const platform::DirEntry& record : records) {
    std::string bytes;
    Job job;
    if (platform::ReadWholeFile(platform::PathOf(folder_ + record.name), bytes) &&
        JobFromJson(Json::parse(bytes, nullptr, false), job)) {
      // The stem is the record's name without the five characters of ".json".
      const std::string stem = record.name.substr(0, record.name.size() - 5);
      job.file = NativeFileName(stem);
      records_[stem] = std::move(job);
    } else {
      log_.WriteLog("HTTP: inregistrarea " + folder_ + record.name + " nu poate fi citita; se ignora");
    }
  }
  return true;
}

std::string JobStore::NativeFileName(const std::string& stem) {
  std::string name(kNativePrefix);
  return name.append(stem).append(kNativeExtension);
}

// The caller holds mutex_. The loop stops at the first stem that holds no record or that holds
// this key's record, so an unclaimed key gets a free stem.
std::string JobStore::StemOf(const std::string& key) {
  const std::string hash = Fnv1a64Hex(key);
  for (int probe = 0; probe < kMostProbes; ++probe) {
    const std::string stem = probe == 0 ? hash : hash + "-" + std::to_string(probe);
    Job job;
    if (!ReadRecord(stem, job) || job.key == key) return stem;
  }
  return {};
}

bool JobStore::ReadRecord(const std::string& stem, Job& job) const {
  const auto found = records_.find(stem);
  if (found == records_.end()) return false;
  job = found->second;
  return true;
}

// On disk first, in one step; the memory follows only what the disk holds.
bool JobStore::WriteRecord(const std::string& stem, const Job& job) {
  const std::string path = folder_ + stem + ".json";
  if (platform::ReplaceWholeFile(platform::PathOf(path), RecordJson(job).dump())) {
    records_[stem] = job;
    return true;
  }
  log_.WriteLog("HTTP: inregistrarea " + path + " nu poate fi scrisa");
  return false;
}

void JobStore::DropRecord(const std::string& stem) {
  // The entry leaves memory only when the file is deleted, so a failed delete keeps the key
  // claimed in both places.
  if (platform::ForceDelete(platform::PathOf(folder_ + stem + ".json"))) records_.erase(stem);
}

// Written whole beside the records, then renamed into SERVERDIR in one step: the scan
// never sees a part of it.
bool JobStore::QueueNativeFile(const std::string& stem, const Job& job) {
  // The staged copy ends in ".txt", so the "*.json" listing in Ready never reads it as a record.
  const platform::Path staged = platform::PathOf(folder_ + stem + kNativeExtension);
  const std::string target = inputFolder_ + NativeFileName(stem);
  if (!platform::ReplaceWholeFile(staged, EncodeNativeText(CrLfText(job.lines), NativeEncoding::Utf8WithBom)) ||
      !platform::RenameFile(staged, platform::PathOf(target))) {
    log_.WriteLog("HTTP: fisierul " + target + " nu poate fi pus in coada");
    // If either the write or the rename fails, the staged file is removed and the caller sees
    // false.
    platform::ForceDelete(staged);
    return false;
  }
  return true;
}

// The whole claim runs under the lock, so two requests with the same key cannot both queue a file.
// Because the record is written before the file is queued, a kill between the two steps leaves a
// record without a file, which Recover queues again.
JobStore::Claim JobStore::ClaimKey(Job& job, std::int64_t nowSeconds) {
  const std::lock_guard lock(mutex_);
  const std::string stem = StemOf(job.key);
  if (stem.empty()) {
    log_.WriteLog("HTTP: prea multe chei cu aceeasi amprenta: " + job.key);
    return Claim::Failed;
  }
  Job known;
  if (ReadRecord(stem, known)) {
    // A reused key with a different kind or request hash leaves job untouched.
    if (known.kind != job.kind || known.requestHash != job.requestHash) return Claim::OtherRequest;
    job = std::move(known);
    return Claim::Known;
  }
  // The creation time is set only for a new key. A Known claim returns the stored time, which
  // Recover's retention counts from.
  job.createdSeconds = nowSeconds;
  job.file = NativeFileName(stem);
  if (!WriteRecord(stem, job)) return Claim::Failed;
  if (!QueueNativeFile(stem, job)) {
    // Not queued: the key stays free for the client's next try.
    DropRecord(stem);
    return Claim::Failed;
  }
  return Claim::Queued;
}

bool JobStore::Find(const std::string& key, Job& job) {
  const std::lock_guard lock(mutex_);
  const std::string stem = StemOf(key);
  // For an unclaimed key, StemOf returns a stem with no record, so ReadRecord fails and the result
  // is false.
  return !stem.empty() && ReadRecord(stem, job) && job.key == key;
}

// This reads the journal file on every call without taking the lock. It matches "file=" followed
// by the full SERVERDIR path of the job's file and CRLF.
std::string JobStore::StateOf(const Job& job) {
  if (job.done) return job.failed ? "refused" : "printed";
  std::string journal;
  if (platform::ReadWholeFile(platform::PathOf(printJournal_), journal) &&
      journal.find("file=" + inputFolder_ + job.file + "\r\n") != std::string::npos)
    return "printing";
  return "queued";
}

bool JobStore::WaitForOutcome(const std::string& key, int milliseconds, Job& job) {
  // The deadline is fixed once, so wakeups that find no outcome do not stretch the total wait. A
  // value of 0 times out at the first wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  std::unique_lock lock(mutex_);
  const std::string stem = StemOf(key);
  if (stem.empty()) return false;
  for (;;) {
    if (ReadRecord(stem, job) && job.done) return true;
    // After Close, the loop returns at once without waiting. Whether through Close or a timeout,
    // the record is read one last time, so an outcome that arrived just before is still reported.
    if (closed_ || changed_.wait_until(lock, deadline) == std::cv_status::timeout)
      return ReadRecord(stem, job) && job.done;
  }
}

void JobStore::Close() {
  const std::lock_guard lock(mutex_);
  closed_ = true;
  changed_.notify_all();
}

void JobStore::NoteOutcome(const NativeOutcome& outcome) {
  // The stem comes from the file name before the lock is taken. Files not named
  // "[HTTP]<stem>.txt", or without a record, change nothing.
  const std::string stem = StemOfNativeFile(outcome.inputPath);
  if (stem.empty()) return;
  const std::lock_guard lock(mutex_);
  Job job;
  if (!ReadRecord(stem, job)) return;
  job.done = true;
  job.failed = outcome.failed;
  job.error = outcome.errorText;
  job.zPeriod = outcome.zFolder;
  job.number = outcome.number;
  job.counter = outcome.counter;
  // Only receipts keep a total; every other kind stores -1.
  job.totalCents = job.kind == "receipt" ? outcome.totalCents : -1;
  WriteRecord(stem, job);
  // Waiters are woken even if the write failed. They then find the record not done and keep
  // waiting until their deadline.
  changed_.notify_all();
}

// The archives are searched in the order done, error, bad, and within each
// SERVERDIR/<kind>/<period> folder the first match wins. Only done counts as printed, and the
// period folder's name becomes zPeriod. Number, counter and total keep the record's values.
bool JobStore::SettleFromArchives(const std::string& stem, Job& job) {
  const std::string name = std::string(kNativePrefix) + stem;
  for (const char* kind : {"done", "error", "bad"}) {
    const std::string archive = inputFolder_ + kind + platform::PathSeparator();
    std::vector<platform::DirEntry> periods;
    // An archive folder that does not exist is skipped.
    if (!platform::ListDirectory(platform::PathOf(archive), "*", periods)) continue;
    for (const platform::DirEntry& period : periods) {
      if (!period.isDirectory) continue;
      const platform::Path folder = platform::PathOf(archive + period.name);
      // done and error names go on with "[", a bad one ends with the extension.
      std::vector<platform::DirEntry> continued, ended;
      platform::ListDirectory(folder, "*" + name + "[*", continued);
      platform::ListDirectory(folder, "*" + name + kNativeExtension, ended);
      if (continued.empty() && ended.empty()) continue;
      job.done = true;
      job.failed = std::string(kind) != "done";
      job.zPeriod = period.name;
      if (job.failed) job.error = "refuzat; raspunsul s-a pierdut la o oprire a serverului";
      return true;
    }
  }
  return false;
}

void JobStore::Recover(std::int64_t nowSeconds, int keepDays) {
  const std::lock_guard lock(mutex_);
  // The loop works on a copy because DropRecord and WriteRecord change records_ while it runs.
  // Each job is taken by value so SettleFromArchives can fill it.
  const std::map<std::string, Job> records = records_;
  for (auto [stem, job] : records) {
    if (job.done) {
      // Retention counts from when the key was claimed, not from when it was settled.
      if (nowSeconds - job.createdSeconds > keepDays * kSecondsADay) DropRecord(stem);
      continue;
    }
    // A file still waiting in SERVERDIR will be answered by the processor through NoteOutcome.
    if (platform::FileExists(platform::PathOf(inputFolder_ + job.file))) continue;
    if (SettleFromArchives(stem, job)) {
      log_.WriteLog("HTTP: cererea " + job.key + " a fost gasita in arhiva");
      WriteRecord(stem, job);
      continue;
    }
    log_.WriteLog("HTTP: cererea " + job.key + " nu a ajuns in " + inputFolder_ + "; se pune din nou in coada");
    // If the file cannot be queued again, the record stays not done, and the next Recover tries
    // once more.
    QueueNativeFile(stem, job);
  }
}

}  // namespace zorvane
