// The display and note folders of a running server ("zorvane.dat" without parameters)
// on the virtual printer (through COM on Windows): a display file shows on the
// customer display's two rows, a note prints as a non-fiscal document, and both files
// are archived into their folder's Backup for the Z period.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/fresh_installation.h"
#include "support/native_installation.h"
#include "support/programs.h"
#include "support/test_folder.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;
using testing_support::CrLfLines;
using testing_support::TestFolder;

std::string Sep() { return std::string(1, platform::PathSeparator()); }

class DisplayNoteEndToEnd : public testing::Test {
 protected:
  DisplayNoteEndToEnd() {
    // No message boxes: they are logged and the server goes on at once.
    folder.Write("Zorvane.ini", CrLfLines({"Display=Afisaj", "NoteDir=Note", "MsgTimeout=-1"}));
    // One Z report behind the printer: the archive's period is Z0002 at once.
    testing_support::PrinterTool(folder.text(), {"reset", "--z", "1"});
  }

  // Names of the files archived into the backup folder of an input folder for the period.
  std::vector<std::string> Archived(const std::string& input) const {
    return testing_support::NamesIn(folder / (input + Sep() + backup + Sep() + "Z0002"));
  }

  // Starts the server, waits until its loop runs, drops the file into the input folder
  // and waits until the server archived it; then a pass or two more and the end.
  void DropWhileRunning(const std::string& input, const std::string& name, const std::string& content) {
    testing_support::BackgroundServer running(folder);
    // The counter file is written at start, before the loop begins.
    ASSERT_TRUE(testing_support::WaitFor([&] { return folder.Exists("fprwincounter"); }, 20000));
    // Written under a name no mask matches, then renamed into place: a server that finds
    // the file still empty removes it (on Windows the test's shared write does not stop
    // its ready test).
    const std::string path = input + Sep() + name;
    folder.Write(path + ".part", content);
    ASSERT_TRUE(platform::RenameFile(platform::PathOf(folder / (path + ".part")), platform::PathOf(folder / path)));
    const bool archived = testing_support::WaitFor([&] { return !Archived(input).empty(); }, 20000);
    platform::SystemClock().SleepMs(500);
    const int exitCode = running.End();
    ASSERT_TRUE(archived) << folder.Read("log.log");
    // The log shows every start with the version and the printer, and every stop.
    const std::string log = folder.Read("log.log");
    EXPECT_TRUE(std::regex_search(log, std::regex(" :> Zorvane [0-9]+\\.[0-9]+\\.[0-9]+ pornit in ")));
    EXPECT_THAT(log, HasSubstr(" :> Imprimanta Zfpcom.ZekaFP conectata: seria "));
    // SIGTERM ends the loop after its pass, and the server with it.
    if (!testing_support::OnWindows()) {
      EXPECT_EQ(exitCode, 0);
      EXPECT_TRUE(std::regex_search(log, std::regex(" :> Zorvane [0-9.]+ oprit\r\n$"))) << log;
    }
    // One archive folder, the one made at start or found there.
    EXPECT_THAT(testing_support::NamesIn(folder / input), ElementsAre(backup));
    ASSERT_THAT(Archived(input), SizeIs(1));
    EXPECT_TRUE(std::regex_match(Archived(input)[0], std::regex(name + "[0-9]{14}-[0-9]{4}\\.txt")))
        << Archived(input)[0];
    EXPECT_EQ(folder.Read(input + Sep() + backup + Sep() + "Z0002" + Sep() + Archived(input)[0]), content);
    EXPECT_FALSE(folder.Exists(input + Sep() + name));
  }

  std::string backup = "Backup";
  TestFolder folder;
};

TEST_F(DisplayNoteEndToEnd, DisplayFileShowsOnBothRows) {
  DropWhileRunning("Afisaj", "afisaj.txt", "Total: 12.50\r\nRest: 7.50\r\nignored\r\n");

  EXPECT_THAT(testing_support::PrinterTool(folder.text(), {"show"}),
              HasSubstr("display:           [Total: 12.50] [Rest: 7.50]\n"));
  EXPECT_THAT(testing_support::JournalDocuments(testing_support::PrinterTool(folder.text(), {"journal", "--json"}),
                                                "nonfiscal"),
              testing::IsEmpty());
}

TEST_F(DisplayNoteEndToEnd, DisplayFileWithAnEmptyFirstLineFillsOnlyRowTwo) {
  DropWhileRunning("Afisaj", "afisaj.txt", "\r\nMultumim\r\n");

  EXPECT_THAT(testing_support::PrinterTool(folder.text(), {"show"}), HasSubstr("display:           [] [Multumim]\n"));
}

TEST_F(DisplayNoteEndToEnd, NoteFilePrintsAsANonFiscalDocument) {
  DropWhileRunning("Note", "nota.txt", "T|Multumim\r\n%B%|5941234567890|2|1\r\nLa revedere\r\n");

  const std::string journal = testing_support::PrinterTool(folder.text(), {"journal", "--json"});
  const std::vector<std::string> notes = testing_support::JournalDocuments(journal, "nonfiscal");
  ASSERT_THAT(notes, SizeIs(1)) << journal;
  EXPECT_THAT(notes[0], HasSubstr(R"("","Multumim","[COD 2] 5941234567890","5941234567890","La revedere","")"));
  EXPECT_THAT(testing_support::JournalDocuments(journal, "fiscal"), testing::IsEmpty());
  EXPECT_THAT(testing_support::PrinterTool(folder.text(), {"show"}), HasSubstr("open receipt:      none"));
}

// A backup folder of another case made by an older start is the one archive folder.
TEST_F(DisplayNoteEndToEnd, BackupFolderOfAnotherCaseIsUsedAsItIs) {
  backup = "backup";
  ASSERT_TRUE(platform::MakeDirectory(platform::PathOf(folder / "Note")));
  ASSERT_TRUE(platform::MakeDirectory(platform::PathOf(folder / ("Note" + Sep() + backup))));

  DropWhileRunning("Note", "nota.txt", "Multumim\r\n");
}

// Display and note files are read like native files: UTF-8 when they start with its
// byte-order mark or read as UTF-8 with letters beyond ASCII, ANSI (Windows-1250)
// otherwise.
struct EncodingCase {
  const char* name;
  const char* input;
  std::string bytes;
  std::string text;  // what reaches the printer, UTF-8
  friend void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }
};

class EncodingEndToEnd : public DisplayNoteEndToEnd, public testing::WithParamInterface<EncodingCase> {};

TEST_P(EncodingEndToEnd, TextReachesThePrinterAsWritten) {
  DropWhileRunning(GetParam().input, "text.txt", GetParam().bytes);

  if (std::string(GetParam().input) == "Afisaj") {
    EXPECT_THAT(testing_support::PrinterTool(folder.text(), {"show"}),
                HasSubstr("display:           [" + GetParam().text + "] []\n"));
  } else {
    const std::string journal = testing_support::PrinterTool(folder.text(), {"journal", "--json"});
    const std::vector<std::string> notes = testing_support::JournalDocuments(journal, "nonfiscal");
    ASSERT_THAT(notes, SizeIs(1)) << journal;
    EXPECT_THAT(notes[0], HasSubstr(R"("",")" + GetParam().text + R"(","")"));
  }
}

const std::string kBread = "P\xC3\xA2ine \xC5\x9Fi ap\xC4\x83";  // with s cedilla, which Windows-1250 has
const std::string kBreadUtf8 = kBread + "\r\n";
const std::string kBreadAnsi = "P\xE2ine \xBAi ap\xE3\r\n";

INSTANTIATE_TEST_SUITE_P(Encodings, EncodingEndToEnd,
                         testing::Values(EncodingCase{"DisplayUtf8", "Afisaj", kBreadUtf8, kBread},
                                         EncodingCase{"DisplayUtf8WithBom", "Afisaj", "\xEF\xBB\xBF" + kBreadUtf8,
                                                      kBread},
                                         EncodingCase{"DisplayAnsi", "Afisaj", kBreadAnsi, kBread},
                                         EncodingCase{"DisplayAscii", "Afisaj", "Total: 12.50\r\n", "Total: 12.50"},
                                         EncodingCase{"NoteUtf8", "Note", kBreadUtf8, kBread},
                                         EncodingCase{"NoteUtf8WithBom", "Note", "\xEF\xBB\xBF" + kBreadUtf8, kBread},
                                         EncodingCase{"NoteAnsi", "Note", kBreadAnsi, kBread},
                                         EncodingCase{"NoteAscii", "Note", "Total: 12.50\r\n", "Total: 12.50"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
