// The HTTP interface's key store: a key queues one native file, its outcome is kept,
// and a start after a kill finds every key's file queued, archived or answered.
#include "http/job_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "support/test_folder.h"

namespace {

using testing::HasSubstr;
using testing::SizeIs;
using testing_support::TestFolder;
using zorvane::Job;
using zorvane::JobStore;
using zorvane::NativeOutcome;

// The platform's path separator as a one-character string.
std::string Sep() { return std::string(1, platform::PathSeparator()); }

class JobStoreTest : public testing::Test {
 protected:
  // The log writes to folder/log.log with the system clock. Bonuri is created before any store,
  // since a store queues its files there.
  JobStoreTest() : log_(platform::SystemClock(), folder_ / "log.log") {
    platform::MakeDirectory(platform::PathOf(folder_ / "Bonuri"));
  }

  std::string Input() const { return folder_ / ("Bonuri" + Sep()); }
  // Store folder Bonuri.tiparire.http/, input folder Bonuri/, print journal Bonuri.tiparire. Each
  // call builds a new store on the same folders, which the tests use as a restart.
  std::unique_ptr<JobStore> Store() {
    auto store = std::make_unique<JobStore>(folder_ / ("Bonuri.tiparire.http" + Sep()), Input(),
                                            folder_ / "Bonuri.tiparire", log_);
    EXPECT_TRUE(store->Ready());
    return store;
  }
  // Two native lines per receipt. The hash tells apart different requests under the same key.
  static Job Receipt(const std::string& key, const std::string& hash = "h1") {
    Job job;
    job.key = key;
    job.kind = "receipt";
    job.requestHash = hash;
    job.lines = {"V|Paine|1|2.50|1.000|0|0|0", "P|0|0.00"};
    return job;
  }
  // The one native file in the input folder, or "" when there is not exactly one.
  std::string QueuedFile() const {
    const std::vector<std::string> files = testing_support::FilesIn(Input());
    return files.size() == 1 ? files[0] : "";
  }

  TestFolder folder_;
  zorvane::Log log_;
};

TEST_F(JobStoreTest, AKeyQueuesOneNativeFileAndTheSameRequestAgainFindsIt) {
  auto store = Store();
  Job first = Receipt("order-1");
  ASSERT_EQ(store->ClaimKey(first, 1000), JobStore::Claim::Queued);
  const std::string name = QueuedFile();
  // GoogleTest's regular expressions on Windows know no brackets.
  ASSERT_TRUE(std::regex_match(name, std::regex(R"(\[HTTP\][0-9a-f]{16}\.txt)"))) << name;
  // The queued file is UTF-8 with a byte order mark, and each job line ends in CRLF.
  EXPECT_EQ(folder_.Read("Bonuri" + Sep() + name), "\xEF\xBB\xBFV|Paine|1|2.50|1.000|0|0|0\r\nP|0|0.00\r\n");

  Job again = Receipt("order-1");
  // The same key, kind and hash gives Known and fills the job from the store. Its createdSeconds
  // is the first claim's 1000, not 2000.
  EXPECT_EQ(store->ClaimKey(again, 2000), JobStore::Claim::Known);
  EXPECT_EQ(again.createdSeconds, 1000);
  Job other = Receipt("order-1", "h2");
  // A different hash, or below a different kind, under a known key is refused, and no second file
  // is queued.
  EXPECT_EQ(store->ClaimKey(other, 2000), JobStore::Claim::OtherRequest);
  Job report = Receipt("order-1");
  report.kind = "x";
  EXPECT_EQ(store->ClaimKey(report, 2000), JobStore::Claim::OtherRequest);
  EXPECT_EQ(QueuedFile(), name);  // still the one file

  Job found;
  EXPECT_FALSE(store->Find("order-2", found));
  ASSERT_TRUE(store->Find("order-1", found));
  EXPECT_EQ(store->StateOf(found), "queued");
  // The print journal names the file while its receipt is on the printer.
  folder_.Write("Bonuri.tiparire", "file=" + Input() + name + "\r\nbon=0\r\n");
  EXPECT_EQ(store->StateOf(found), "printing");
}

TEST_F(JobStoreTest, TheOutcomeOfItsFileIsKeptAndWakesAWaiter) {
  auto store = Store();
  Job job = Receipt("order-1");
  ASSERT_EQ(store->ClaimKey(job, 1000), JobStore::Claim::Queued);
  const std::string path = Input() + QueuedFile();
  Job read;
  // With no outcome noted, the 20 ms wait ends false.
  EXPECT_FALSE(store->WaitForOutcome("order-1", 20, read));

  // The fields are file, refused, error, Z period, counter, number and total in cents, as the
  // checks below confirm. An outcome for a file the store did not queue is ignored.
  store->NoteOutcome({Input() + "bon1.txt", false, "", "Z0002", 9, 9, 100});  // not one of its files
  store->NoteOutcome({path, false, "", "Z0002", 57, 12, 878});
  ASSERT_TRUE(store->WaitForOutcome("order-1", 1000, read));
  EXPECT_EQ(store->StateOf(read), "printed");
  EXPECT_EQ(read.number, 12);
  EXPECT_EQ(read.counter, 57);
  EXPECT_EQ(read.zPeriod, "Z0002");
  EXPECT_EQ(read.totalCents, 878);

  // A new store (a restart) reads the same outcome from disk.
  store = Store();
  // A later outcome for the same file replaces the kept one: refused, with its error text.
  store->NoteOutcome({path, true, "Eroare 31", "Z0002", 58, 12, -1});
  ASSERT_TRUE(store->Find("order-1", read));
  EXPECT_EQ(store->StateOf(read), "refused");
  EXPECT_EQ(read.error, "Eroare 31");
}

TEST_F(JobStoreTest, AStartAfterAKillQueuesAgainOrSettlesFromTheArchivesAndDropsOldOutcomes) {
  auto store = Store();
  Job lost = Receipt("lost"), done = Receipt("done"), bad = Receipt("bad"), old = Receipt("old"),
      recent = Receipt("recent"), waiting = Receipt("waiting");
  for (Job* job : {&lost, &done, &bad, &old, &waiting}) ASSERT_EQ(store->ClaimKey(*job, 1000), JobStore::Claim::Queued);
  // recent is claimed 20 days after the others, so at recovery it is 11 days old against their 31.
  ASSERT_EQ(store->ClaimKey(recent, 1000 + 20 * 86400), JobStore::Claim::Queued);
  // Before the kill: "lost" never reached SERVERDIR, "done" and "bad" were archived
  // without telling their outcome, "old" and "recent" were answered, "waiting" waits.
  const auto remove = [&](const Job& job) { platform::ForceDelete(platform::PathOf(Input() + job.file)); };
  const auto archive = [&](const Job& job, const std::string& kind, const std::string& name) {
    const std::string folder = Input() + kind + Sep() + "Z0002";
    platform::MakeDirectory(platform::PathOf(Input() + kind));
    platform::MakeDirectory(platform::PathOf(folder));
    platform::RenameFile(platform::PathOf(Input() + job.file), platform::PathOf(folder + Sep() + name));
  };
  remove(lost);
  // Strips the 6-character "[HTTP]" and the 4-character ".txt", leaving the 16 hex digits.
  const std::string stem = done.file.substr(6, done.file.size() - 10);
  archive(done, "done", "[20261213101010][HTTP]" + stem + "[20261213101009][done][0001].txt");
  archive(bad, "bad", "[20261213101010]" + bad.file);
  for (Job* answered : {&old, &recent}) {
    store->NoteOutcome({Input() + answered->file, false, "", "Z0002", 1, 1, 100});
    remove(*answered);
  }

  const std::int64_t thirtyOneDays = 31LL * 86400;
  store = Store();
  // Recovery at 1000 plus 31 days with a 30-day limit rewrites lost with its original name and
  // content, leaves waiting in place, and settles done and bad from the archive folders. It also
  // drops old's outcome while keeping recent's.
  store->Recover(1000 + thirtyOneDays, 30);
  std::vector<std::string> queued = testing_support::FilesIn(Input());
  std::sort(queued.begin(), queued.end());
  std::vector<std::string> expected{lost.file, waiting.file};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(queued, expected);
  EXPECT_EQ(folder_.Read("Bonuri" + Sep() + lost.file), "\xEF\xBB\xBFV|Paine|1|2.50|1.000|0|0|0\r\nP|0|0.00\r\n");
  Job read;
  ASSERT_TRUE(store->Find("done", read));
  EXPECT_EQ(store->StateOf(read), "printed");
  // The Z period comes from the archive folder's name, since the archived file's name does not
  // contain it.
  EXPECT_EQ(read.zPeriod, "Z0002");
  ASSERT_TRUE(store->Find("bad", read));
  EXPECT_EQ(store->StateOf(read), "refused");
  EXPECT_FALSE(store->Find("old", read));  // posted more than 30 days ago
  EXPECT_TRUE(store->Find("recent", read));
  ASSERT_TRUE(store->Find("lost", read));
  EXPECT_EQ(store->StateOf(read), "queued");
  // A key whose file had vanished is logged when it is queued again.
  EXPECT_THAT(folder_.Read("log.log"), HasSubstr("HTTP: cererea lost nu a ajuns in"));
}

}  // namespace
