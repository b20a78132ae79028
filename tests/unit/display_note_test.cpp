// The display and note folders on a scripted printer (12 Z reports made): what reaches
// the customer display and the non-fiscal note, and where the files are archived.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "platform/files.h"
#include "receipts/display_file.h"
#include "receipts/note_file.h"
#include "support/device_fixture.h"

namespace zorvane {
namespace {

using platform::Variant;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Builds paths with the platform's own separator, so the folder settings below end in one and file
// names can be appended to them directly.
std::string Sep() { return std::string(1, platform::PathSeparator()); }

// CallsOf keeps only calls to the named members. Calls the fixture answers, such as GetDailyReport
// or GetFactoryNumber, therefore stay out of the expected sequences.
const std::vector<std::string> kDisplayMembers = {"DisplayClear", "DisplayLine1", "DisplayLine2"};
const std::vector<std::string> kNoteMembers = {"SendCommandDirect", "LineFeed", "PrintText", "PrintBarcode"};

class DisplayNoteTest : public testing_support::DeviceFixture {
 protected:
  // Points DISPLAY and NOTEDIR at folders inside the test folder and creates them. It marks the
  // device fiscalized and scripts the answers that the note and archive paths read.
  DisplayNoteTest() {
    server.settings.DISPLAY = display;
    server.settings.NOTEDIR = note;
    platform::MakeDirectory(platform::PathOf(display));
    platform::MakeDirectory(platform::PathOf(note));
    server.device.fiscalized = 1;
    // With 12 Z reports made, files are archived under the period Z0013, the path that
    // ExpectArchived builds.
    printer->AnswerObject("GetDailyReport", {{"counter", Variant::Int(12)}});
    // A non-empty factory number lets printing go ahead.
    // NoteWithoutAWorkingPrinterStaysAndTheOperatorIsTold replaces it with "" and expects nothing
    // to be sent.
    printer->AnswerText("GetFactoryNumber", {"ZK100001"});
    // This password reappears in the note's opening command, '.1;0000'.
    printer->AnswerObject("GetOperatorUserPass", {{"passwd", Variant::Str("0000")}});
  }

  // The one file archived into folder's Backup for the period Z0013, with its content.
  void ExpectArchived(const std::string& folder, const std::string& name, const std::string& content) {
    // folder already ends with a separator, so this gives <folder>Backup<sep>Z0013<sep>.
    const std::string backup = folder + "Backup" + Sep() + "Z0013" + Sep();
    const std::vector<std::string> names = testing_support::NamesIn(backup);
    // ASSERT rather than EXPECT, because names[0] below must exist.
    ASSERT_EQ(names.size(), 1u) << backup;
    // The archived name is the original name followed by 14 digits, a dash, 4 digits and ".txt".
    // For example, "nota.txt" is followed by those digits and then ".txt".
    EXPECT_TRUE(std::regex_match(names[0], std::regex(name + "[0-9]{14}-[0-9]{4}\\.txt"))) << names[0];
    std::string bytes;
    platform::ReadWholeFile(platform::PathOf(backup + names[0]), bytes);
    EXPECT_EQ(bytes, content);
    // The input file must be gone after archiving, so archiving moves the file rather than copying
    // it.
    EXPECT_FALSE(platform::FileExists(platform::PathOf(folder + name)));
  }

  // Writes through the fixture's folder with a relative path and returns the absolute path under
  // note, which is the form PrintNoteFile takes.
  std::string WriteNote(const std::string& content) {
    folder.Write("Note" + Sep() + "nota.txt", content);
    return note + "nota.txt";
  }

  // These default member initialisers run before the constructor body, which reads them. folder
  // belongs to the base fixture and is built earlier.
  const std::string display = folder / "Display" + Sep();
  const std::string note = folder / "Note" + Sep();
};

// One display-file case: the bytes written to afisaj.txt, and the display calls expected in order.
struct DisplayCase {
  const char* name;
  std::string content;  // the file's bytes
  std::vector<std::string> shown;
  // gtest prints the case by its name instead of dumping the raw content bytes.
  friend void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }
};

class DisplayFileTest : public DisplayNoteTest, public testing::WithParamInterface<DisplayCase> {};

TEST_P(DisplayFileTest, ClearsTheDisplayFillsItsRowsAndArchivesTheFile) {
  folder.Write("Display" + Sep() + "afisaj.txt", GetParam().content);

  // Takes the full path of the file. The display calls and the archive are checked afterwards,
  // with the file already moved away.
  ShowDisplayFile(server, display + "afisaj.txt");

  EXPECT_THAT(printer->CallsOf(kDisplayMembers), ElementsAreArray(GetParam().shown));
  ExpectArchived(display, "afisaj.txt", GetParam().content);
}

// The display is always cleared first. The first line goes to row one and the second to row two,
// and an empty line gives no call for its row. A third line is ignored. Both CRLF and bare LF end
// a line. For the non-UTF-8 file the expected row text holds different bytes than the file; the
// UTF-8 file's text is expected byte for byte.
INSTANTIATE_TEST_SUITE_P(
    Rows, DisplayFileTest,
    testing::Values(
        DisplayCase{"OneLineFillsRowOne", "Total: 12.50\r\n", {"DisplayClear", "DisplayLine1('Total: 12.50')"}},
        DisplayCase{"EmptyFirstLineFillsOnlyRowTwo", "\r\nMultumim", {"DisplayClear", "DisplayLine2('Multumim')"}},
        DisplayCase{"ThirdLineIgnored",
                    "Paine\r\n2.50\r\nRest 0.00\r\n",
                    {"DisplayClear", "DisplayLine1('Paine')", "DisplayLine2('2.50')"}},
        DisplayCase{"OnlyAnEmptyLineClears", "\r\n", {"DisplayClear"}},
        DisplayCase{"AnsiTextShownAsItReads",
                    "P\xE2ine \xBAi ap\xE3\nLF only",
                    {"DisplayClear", "DisplayLine1('P\xC3\xA2ine \xC5\x9Fi ap\xC4\x83')", "DisplayLine2('LF only')"}},
        DisplayCase{"Utf8TextShownAsItReads",
                    "P\xC3\xA2ine \xC8\x99i ap\xC4\x83\r\n",
                    {"DisplayClear", "DisplayLine1('P\xC3\xA2ine \xC8\x99i ap\xC4\x83')"}}));

struct NoteCase {
  const char* name;
  std::string content;               // the file's bytes
  std::vector<std::string> printed;  // between the opening line feed and the closing one
  friend void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }
};

class NoteFileTest : public DisplayNoteTest, public testing::WithParamInterface<NoteCase> {};

// The note path writes its file through WriteNote and passes the path returned from it.
TEST_P(NoteFileTest, PrintsANonFiscalNoteAndArchivesTheFile) {
  PrintNoteFile(server, WriteNote(GetParam().content));

  // Every note is framed the same way: the opening command with the scripted password and a line
  // feed, then the content's calls, then a line feed and the closing command '/'.
  std::vector<std::string> expected = {"SendCommandDirect('.1;0000')", "LineFeed"};
  expected.insert(expected.end(), GetParam().printed.begin(), GetParam().printed.end());
  expected.insert(expected.end(), {"LineFeed", "SendCommandDirect('/')"});
  EXPECT_THAT(printer->CallsOf(kNoteMembers), ElementsAreArray(expected));
  // A successful print opens no message box.
  EXPECT_THAT(ui.boxes, IsEmpty());
  ExpectArchived(note, "nota.txt", GetParam().content);
}

// A leading "T|" or "t|" is dropped, and a line without it prints the same. The prefix counts only
// at the very start, so " T|..." prints verbatim. For a "%B%" record the code and type go to
// PrintBarcode, and the code is then printed as text only in the case whose last field is 1. A
// leading byte order mark is not printed.
INSTANTIATE_TEST_SUITE_P(
    Lines, NoteFileTest,
    testing::Values(
        NoteCase{"TextLinesWithAndWithoutPrefixPrintTheSame",
                 "T|Multumim\r\nMultumim\r\nt|Multumim\r\nT|\r\n",
                 {"PrintText('Multumim',0)", "PrintText('Multumim',0)", "PrintText('Multumim',0)", "PrintText('',0)"}},
        NoteCase{"PrefixOnlyAtTheStart", " T|Pret|2.50", {"PrintText(' T|Pret|2.50',0)"}},
        NoteCase{"BarcodeWithItsText",
                 "%B%|5941234567890|2|1\r\n",
                 {"PrintBarcode('5941234567890',2)", "PrintText('5941234567890',0)"}},
        NoteCase{"BarcodeFieldTrimmedAndUpperCased", " %b% |ab12|72|0", {"PrintBarcode('gAB12',72)"}},
        NoteCase{
            "Utf8TextWithByteOrderMark", "\xEF\xBB\xBFT|Va a\xC8\x99teptam\r\n", {"PrintText('Va a\xC8\x99teptam',0)"}},
        NoteCase{"AnsiText", "T|Va a\xBAtept\xE3m\r\n", {"PrintText('Va a\xC5\x9Ftept\xC4\x83m',0)"}}));

// An empty factory number stands for a printer that is not ready. Nothing is sent, one error box
// is shown for 5 seconds, and the note stays in place unarchived.
TEST_F(DisplayNoteTest, NoteWithoutAWorkingPrinterStaysAndTheOperatorIsTold) {
  printer->AnswerText("GetFactoryNumber", {""});
  const std::string path = WriteNote("T|Multumim\r\n");

  PrintNoteFile(server, path);

  EXPECT_EQ(printer->CountOf("SendCommandDirect"), 0);
  EXPECT_EQ(printer->CountOf("PrintText"), 0);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "Eroare");
  EXPECT_EQ(ui.boxes[0].text, "Aparatul Fiscal nu este in modul de lucru!\r\nsau\r\nRaport in Lucru , Rog Asteptati");
  EXPECT_EQ(ui.boxes[0].timeoutMs, 5000);
  EXPECT_EQ(folder.Read("Note" + Sep() + "nota.txt"), "T|Multumim\r\n");
  // No Backup folder is created at all when nothing was printed.
  EXPECT_FALSE(folder.Exists("Note" + Sep() + "Backup"));
}

// When the status reports the 24-hour block, a Z report ('|Z') must be sent before the note opens.
// The note then prints and is archived as usual.
TEST_F(DisplayNoteTest, BlockedPrinterMakesItsZReportBeforeTheNote) {
  printer->AnswerObject("GetStatus", {{"Blocked24HoursReport", Variant::Int(1)}});

  PrintNoteFile(server, WriteNote("Multumim\r\n"));

  const std::vector<std::string> sent = printer->CallsOf({"SendCommandDirect"});
  const auto z = std::find(sent.begin(), sent.end(), "SendCommandDirect('|Z')");
  const auto opening = std::find(sent.begin(), sent.end(), "SendCommandDirect('.1;0000')");
  ASSERT_NE(z, sent.end());
  ASSERT_NE(opening, sent.end());
  // Both iterators point into the same vector, so comparing them compares positions.
  EXPECT_LT(z, opening);
  EXPECT_THAT(printer->CallsOf({"PrintText"}), ElementsAre("PrintText('Multumim',0)"));
  ExpectArchived(note, "nota.txt", "Multumim\r\n");
}

// With no device object, neither call reaches the printer. The two calls together leave one box
// titled "Eroare", and the note file is kept.
TEST_F(DisplayNoteTest, WithoutADeviceNothingIsShownOrPrinted) {
  server.device.object = nullptr;
  folder.Write("Display" + Sep() + "afisaj.txt", "Total\r\n");
  const std::string path = WriteNote("Multumim\r\n");

  ShowDisplayFile(server, display + "afisaj.txt");
  PrintNoteFile(server, path);

  EXPECT_THAT(printer->Calls(), IsEmpty());
  EXPECT_TRUE(folder.Exists("Note" + Sep() + "nota.txt"));
  EXPECT_EQ(ui.Titles(), std::vector<std::string>{"Eroare"});
}

// An archive copy that fails (a full disk, no rights on the backup folder; here the
// backup folder leads into /proc, where nothing can be made, even by root).
struct ArchiveWaitCase {
  const char* name;
  const char* input;  // folder name in the working folder
  // The function under test, taking the server and the file's full path.
  void (*process)(Server&, const std::string&);
  const char* shownBy;  // the member that shows or prints the file
  friend void PrintTo(const ArchiveWaitCase& c, std::ostream* os) { *os << c.name; }
};

class ArchiveWaitTest : public DisplayNoteTest, public testing::WithParamInterface<ArchiveWaitCase> {
 protected:
  // Counts occurrences of text in log.log. Each search restarts one byte past the last match, so
  // overlapping matches count too. If the text never appears, the result is 0.
  int LogLinesWith(const std::string& text) const {
    const std::string log = folder.Read("log.log");
    int count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
  }
};

TEST_P(ArchiveWaitTest, FileWhoseArchiveFailsIsUsedOnceAndArchivedOnceItCanBe) {
  const std::string input = folder / GetParam().input + Sep();
  const std::filesystem::path backup = platform::PathOf(input + "Backup");
  std::error_code error;
  // A Backup link into /proc makes creating the period folder fail. error is set if the platform
  // refuses symbolic links.
  std::filesystem::create_directory_symlink("/proc", backup, error);
  if (error || !platform::IsDirectory(platform::PathOf("/proc"))) GTEST_SKIP() << "needs /proc and symbolic links";
  const std::string path = input + "text.txt";
  folder.Write(GetParam().input + Sep() + "text.txt", "Multumim\r\n");

  // Three passes over the same unarchivable file: it must be shown or printed once, stay in place,
  // and have its failure logged once.
  for (int pass = 1; pass <= 3; ++pass) GetParam().process(server, path);

  EXPECT_EQ(printer->CountOf(GetParam().shownBy), 1);
  EXPECT_TRUE(platform::FileExists(platform::PathOf(path)));
  EXPECT_EQ(LogLinesWith(path + " ("), 1) << folder.Read("log.log");

  // A server started again (after a kill between printing and archiving) knows it too.
  Server restarted{clock, ui, folder.text()};
  restarted.settings = server.settings;
  restarted.device.object = printer;
  restarted.device.fiscalized = 1;
  GetParam().process(restarted, path);
  EXPECT_EQ(printer->CountOf(GetParam().shownBy), 1);

  // Without the link, Backup can be made as a real folder. The next pass archives the file, and
  // the one after finds nothing to do.
  std::filesystem::remove(backup);
  GetParam().process(restarted, path);
  GetParam().process(restarted, path);

  EXPECT_EQ(printer->CountOf(GetParam().shownBy), 1);
  ExpectArchived(input, "text.txt", "Multumim\r\n");
  EXPECT_EQ(LogLinesWith("Fisierul " + path + " a fost arhivat"), 1);
  EXPECT_FALSE(folder.Exists("nearhivate"));
}

// The name generator turns the case name into the test name's suffix, giving .../Display and
// .../Note.
INSTANTIATE_TEST_SUITE_P(
    Folders, ArchiveWaitTest,
    testing::Values(ArchiveWaitCase{"Display", "Display",
                                    [](Server& s, const std::string& p) { ShowDisplayFile(s, p); }, "DisplayLine1"},
                    ArchiveWaitCase{"Note", "Note", [](Server& s, const std::string& p) { PrintNoteFile(s, p); },
                                    "PrintText"}),
    [](const auto& info) { return std::string(info.param.name); });

// A new file under the name of one that waits for its archive is a new file: it is used.
TEST_F(DisplayNoteTest, NewContentUnderAWaitingNameIsPrinted) {
  // Seeds the waiting list with an entry for this very path, holding a stored value unrelated to
  // the content written below. The note must still print once, be archived, and leave the list
  // empty.
  server.waitingArchivesLoaded = true;
  server.waitingArchives[note + "nota.txt"] = "0123456789ABCDEF0123456789ABCDEF";

  PrintNoteFile(server, WriteNote("Multumim\r\n"));

  EXPECT_EQ(printer->CountOf("PrintText"), 1);
  ExpectArchived(note, "nota.txt", "Multumim\r\n");
  EXPECT_TRUE(server.waitingArchives.empty());
}

}  // namespace
}  // namespace zorvane
