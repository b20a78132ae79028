// A server killed hard at any moment of a native receipt file and started again, on
// the same file or with its operator loop.
// A good receipt (killed before the receipt is opened, among its lines, during the
// payments, after the close, during the archive move, or killed during its payments
// and then again while the next run finishes it from the file): it is on the printer
// exactly once, closed, archived exactly once in done, and both answers name it.
// A file the printer refuses or the check rejects: it ends in error or bad exactly
// once, nothing fiscal is printed for it, and both answers say ERR with its reason.
// The printer's receipt number, journal counter and Z number differ, so an answer
// that mixes them up shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "support/fresh_installation.h"
#include "support/native_installation.h"
#include "support/programs.h"
#include "support/test_folder.h"

namespace {

using testing::IsEmpty;
using testing::SizeIs;
using testing_support::CrLfLines;
using testing_support::JournalDocuments;
using testing_support::NativeInstallation;
using testing_support::TestFolder;

// Z report 3 behind it (archive folder Z0004), journal counter 57, receipt number 12.
const NativeInstallation::PrinterStart kPrinter{3, 57, 12};
constexpr const char* kZFolder = "Z0004";

// Every printer call of a killed run takes this much longer, so the kills spread over
// the steps of the file instead of all landing before the receipt is opened.
constexpr int kCallDelayMs = 40;

// A number field of a journal document: "number" is the journal counter,
// "receiptNumber" the fiscal receipt's number within its Z period.
std::int64_t Field(const std::string& document, const std::string& key) {
  std::smatch match;
  if (!std::regex_search(document, match, std::regex("\"" + key + "\":([0-9]+)"))) return -1;
  return std::stoll(match[1].str());
}

std::string Padded(std::int64_t value, std::size_t width) {
  std::string text = std::to_string(value);
  return std::string(text.size() < width ? width - text.size() : 0, '0').append(text);
}

// The journal counter now: the number of the last document, or the start's.
std::int64_t LastCounter(const std::string& journal) {
  std::int64_t last = kPrinter.counter;
  for (const std::string kind : {"fiscal", "annulled"})
    for (const std::string& document : JournalDocuments(journal, kind))
      last = std::max(last, Field(document, "number"));
  return last;
}

std::string InputPath(const std::string& name) { return "Bonuri" + std::string(1, platform::PathSeparator()) + name; }

// The runs killed one after the other (each after its time in milliseconds); then one
// more that goes to its end.
using KillSequence = std::vector<int>;

struct KillCase {
  const char* name;
  bool operatorLoop;  // started again without parameters, else "zorvane.dat Bonuri/bon1.txt 0"
  std::vector<KillSequence> linuxKills;
  std::vector<KillSequence> wineKills;
};

class NativeKillTest {
 protected:
  // Runs the server on the file and kills it, once per time of the sequence, with the
  // printer slowed down.
  static void KillRuns(const TestFolder& folder, const KillSequence& kills) {
    for (const int killAfter : kills) {
      testing_support::PrinterTool(folder.text(), {"fault", "delay", std::to_string(kCallDelayMs)});
      testing_support::RunAndKillAfter(testing_support::ProgramPath("zorvane.dat"), {InputPath("bon1.txt"), "0"},
                                       folder.text(), killAfter);
    }
    testing_support::PrinterTool(folder.text(), {"fault", "clear"});
  }

  static void StartAgain(const NativeInstallation& server, const TestFolder& folder, bool operatorLoop,
                         const std::string& kind) {
    if (!operatorLoop) {
      // The settlement at the start may already archive the file; the run then finds
      // nothing to do.
      server.PrintFile("bon1.txt");
      return;
    }
    testing_support::BackgroundServer running(folder);
    testing_support::WaitFor(
        [&] { return server.FilesLeft().empty() && !server.Archived(kind).empty() && !server.PrintRecordLeft(); },
        20000);
    // A few more passes: nothing may be printed or archived a second time.
    platform::SystemClock().SleepMs(1500);
    running.End();
  }

  static std::string Trace(const KillSequence& kills) {
    std::string text = "killed after";
    for (const int time : kills) text.append(" ").append(std::to_string(time)).append(" ms");
    return text;
  }
};

class NativeKillEndToEnd : public NativeKillTest, public testing::TestWithParam<KillCase> {};

// Kill times after the start. On Linux with the delay above the start takes about
// 750 ms, the receipt is opened at about 800, its sales follow up to 1000, the
// payments up to 1250 (killed at 1030 the receipt holds its card payment only, at
// 1200 both), the close and the archive move up to 1450. A run that finishes a receipt
// holding its card payment does so from about 1100 to 1600, one holding both payments
// from about 900 to 1150. Under Wine about 100 ms earlier, less evenly, and each run
// costs more: fewer points there.
TEST_P(NativeKillEndToEnd, KilledAnywhereTheReceiptIsPrintedArchivedAndAnsweredExactlyOnce) {
  for (const KillSequence& kills : testing_support::OnWindows() ? GetParam().wineKills : GetParam().linuxKills) {
    SCOPED_TRACE(Trace(kills));
    TestFolder folder;
    NativeInstallation server(folder, kPrinter);
    server.WriteReceipt("bon1.txt", {"V|Paine alba|1|2.50|2|0|0|0", "V|Apa minerala|2|4,20|1|-10|0|0",
                                     "V|Lapte|1|5|1|0|0|0", "T|Multumim", "P|1|5", "P|0|0"});

    KillRuns(folder, kills);
    StartAgain(server, folder, GetParam().operatorLoop, "done");

    const std::string journal = server.Journal();
    const std::vector<std::string> receipts = JournalDocuments(journal, "fiscal");
    ASSERT_THAT(receipts, SizeIs(1)) << journal;
    EXPECT_THAT(receipts[0], testing::HasSubstr(R"("payments":[{"type":1,"name":"CARD","amount":5.00},)"
                                                R"({"type":0,"name":"NUMERAR","amount":8.78}],"total":13.78,)"));
    EXPECT_THAT(testing_support::PrinterTool(folder.text(), {"show"}), testing::HasSubstr("open receipt:      none"));
    const std::vector<std::string> done = server.Archived("done");
    ASSERT_THAT(done, SizeIs(1));
    EXPECT_THAT(server.Archived("error"), IsEmpty());
    EXPECT_THAT(server.FilesLeft(), IsEmpty());
    EXPECT_FALSE(server.PrintRecordLeft());

    // The receipt's own number and journal counter, as the printer's journal has them.
    EXPECT_EQ(Field(receipts[0], "receiptNumber"), kPrinter.receiptNumber + 1);
    const std::string number = Padded(Field(receipts[0], "receiptNumber"), 5);
    const std::string counter = Padded(Field(receipts[0], "number"), 7);
    EXPECT_EQ(folder.Read("raspuns.txt"),
              CrLfLines({"[check]", "number=" + number, std::string("fisc=") + kZFolder, "receipt=" + counter,
                         "file=" + server.ArchivePath("done", done[0]), "bon=OK"}))
        << folder.Read("log.log");
    EXPECT_EQ(folder.Read("Raspuns/bon1.txt"),
              CrLfLines({"OK", "number=" + number, std::string("fisc=") + kZFolder, "receipt=" + counter}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    StartedAgain, NativeKillEndToEnd,
    testing::Values(
        KillCase{"OnTheSameFile",
                 false,
                 {{150}, {780}, {850}, {920}, {990}, {1060}, {1130}, {1200}, {1270}, {1310}, {1350}, {1420}, {1500}},
                 {{500}, {800}, {950}, {1100}, {1250}, {1400}}},
        // Fewer points: each start of the loop waits for its passes.
        KillCase{"WithTheOperatorLoop", true, {{850}, {1060}, {1200}, {1310}, {1420}}, {{950}, {1100}, {1250}}},
        // Killed during the payments, then again while the next run finishes
        // the receipt from its file.
        KillCase{"AgainWhileFinishingFromTheFile",
                 false,
                 {{1030, 1150},
                  {1030, 1250},
                  {1030, 1350},
                  {1030, 1450},
                  {1030, 1550},
                  {1030, 1650},
                  {1200, 900},
                  {1200, 1000},
                  {1200, 1100}},
                 {{950, 1150}, {1100, 1000}}}),
    [](const testing::TestParamInfo<KillCase>& info) { return info.param.name; });

// A file that does not print, killed anywhere on its way out.
struct RejectedCase {
  const char* name;
  std::vector<std::string> lines;
  const char* kind;     // where it ends: "error" or "bad"
  const char* errText;  // the err= line of the per-receipt answer
  // Annulled receipts the journal may hold: each opened receipt is annulled once, by its
  // own run or, when a kill left it open, by the next start.
  std::size_t minAnnulled;
  std::size_t maxAnnulled;
  std::vector<KillSequence> linuxKills;
  std::vector<KillSequence> wineKills;
};

class NativeKillRejectedEndToEnd : public NativeKillTest, public testing::TestWithParam<RejectedCase> {};

TEST_P(NativeKillRejectedEndToEnd, KilledAnywhereTheFileIsRejectedOnceAndAnsweredErr) {
  const RejectedCase& rejected = GetParam();
  for (const KillSequence& kills : testing_support::OnWindows() ? rejected.wineKills : rejected.linuxKills) {
    SCOPED_TRACE(Trace(kills));
    TestFolder folder;
    NativeInstallation server(folder, kPrinter);
    server.WriteReceipt("bon1.txt", rejected.lines);

    KillRuns(folder, kills);
    StartAgain(server, folder, false, rejected.kind);

    const std::string journal = server.Journal();
    EXPECT_THAT(JournalDocuments(journal, "fiscal"), IsEmpty()) << journal;
    const std::size_t annulled = JournalDocuments(journal, "annulled").size();
    EXPECT_GE(annulled, rejected.minAnnulled) << journal;
    EXPECT_LE(annulled, rejected.maxAnnulled) << journal;
    EXPECT_THAT(testing_support::PrinterTool(folder.text(), {"show"}), testing::HasSubstr("open receipt:      none"));
    const std::vector<std::string> archived = server.Archived(rejected.kind);
    ASSERT_THAT(archived, SizeIs(1)) << folder.Read("log.log");
    for (const std::string other : {"done", "error", "bad"}) {
      if (other != rejected.kind) {
        EXPECT_THAT(server.Archived(other), IsEmpty()) << other;
      }
    }
    EXPECT_THAT(server.FilesLeft(), IsEmpty());
    EXPECT_FALSE(server.PrintRecordLeft());

    const std::string number = Padded(kPrinter.receiptNumber, 5);
    const std::string counter = Padded(LastCounter(journal), 7);
    EXPECT_EQ(folder.Read("raspuns.txt"),
              CrLfLines({"[check]", "number=" + number, std::string("fisc=") + kZFolder, "receipt=" + counter,
                         "file=" + server.ArchivePath(rejected.kind, archived[0]), "bon=EROARE"}))
        << folder.Read("log.log");
    EXPECT_EQ(folder.Read("Raspuns/bon1.txt"),
              CrLfLines({"ERR", "number=" + number, std::string("fisc=") + kZFolder, "receipt=" + counter,
                         std::string("err=") + rejected.errText}));
  }
}

// Linux: the refused sale comes at about 840 ms, its annulment, the clearing of the
// print record, the move to error and the answers follow up to about 1150; the bad
// file's move and answers run from about 750 to 1150.
INSTANTIATE_TEST_SUITE_P(StartedAgain, NativeKillRejectedEndToEnd,
                         testing::Values(
                             // The printer refuses VAT group 6 (error 19) at the sale: the receipt is annulled.
                             RejectedCase{
                                 "RefusedByThePrinter",
                                 {"V|Produs|6|10.00|1|0|0|0", "P|0|0"},
                                 "error",
                                 "Grupa TVA neprogramata (eroare 19, V|Produs |6|10.00|1|0|0|0)",
                                 1,
                                 2,
                                 {{780}, {820}, {860}, {900}, {940}, {980}, {1020}, {1060}, {1100}, {1140}, {1200}},
                                 {{800}, {950}, {1100}}},
                             // A negative price fails the check: nothing reaches the printer.
                             RejectedCase{"FailingTheCheck",
                                          {"V|Apa|1|-5.00|1|0|0|0", "P|0|0"},
                                          "bad",
                                          "Format fisier gresit - linia 1: pret -5.00 in afara limitelor",
                                          0,
                                          0,
                                          {{740}, {780}, {820}, {860}, {900}, {940}, {1000}, {1100}},
                                          {{800}, {1000}}}),
                         [](const testing::TestParamInfo<RejectedCase>& info) { return info.param.name; });

}  // namespace
