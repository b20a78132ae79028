/*
 * Runs the whole server start against a fresh virtual printer in a temporary folder, then checks
 * what the start leaves on disk and in the server's state. StartupTest builds the Server from a
 * test clock, an operator interface whose process-ending call throws, and the folder's path. It
 * also points the device factory at a virtual printer under that folder. Run asks for a stop
 * before calling RunServer, so the operator loop ends after one pass and the call returns, and the
 * destructor clears that request again. The parameterised subclasses write marker, status or
 * update files before Run and check what remains afterwards.
 */
#include "app/startup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/stop_request.h"
#include "server/export_marker.h"
#include "support/device_fixture.h"
#include "support/test_folder.h"
#include "vprinter/zekafp.h"

namespace zorvane {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::TestFolder;

// The tests expect this text in the log after every run, as proof that the operator loop was
// reached and left through the stop request.
constexpr const char* kStopLine =
    "Oprire ceruta din afara (Ctrl-C sau semnal de oprire): bucla operatorului se incheie.";

// The real operator interface, except that a start which ends the process (the update
// hand-over) fails the test instead of ending the test program.
class StartupOperator : public OperatorInterface {
 public:
  // Throwing keeps the [[noreturn]] promise without exiting, and ProcessEnded carries the exit
  // code the start asked for.
  [[noreturn]] void EndProcessNow(int exitCode) override { throw testing_support::ProcessEnded{exitCode}; }
};

// The whole start on a fresh virtual printer kept in the test's folder, in interactive
// mode with a stop already asked for: the operator loop makes one pass and ends.
class StartupTest : public testing::Test {
 protected:
  StartupTest() {
    // The lambda captures this, so the printer's state lives under this test's folder. It is
    // called only when the server creates its device, long after folder has been built.
    server.device.createObject = [this] { return vprinter::CreateZekaFP(folder / "vprinter"); };
  }
  // RequestStop takes no object, so the request outlives the test unless it is cleared here, and
  // the next test would then start with a stop already pending.
  ~StartupTest() override { platform::ClearStopRequest(); }
  int Run() {
    // The stop is asked for before the start, so the operator loop sees it on its first pass and
    // RunServer returns instead of waiting for input.
    platform::RequestStop();
    return RunServer(server, {});
  }

  TestFolder folder;
  platform::TestClock clock;
  StartupOperator ui;
  // Declared last because members are built in declaration order, and the Server needs clock, ui
  // and the folder's text to exist already.
  Server server{clock, ui, folder.text()};
};

TEST_F(StartupTest, FreshFolderIsConfiguredAndTheOperatorLoopRuns) {
  EXPECT_EQ(Run(), 0);

  EXPECT_TRUE(folder.Exists("Zorvane.ini"));
  // SERVERDIR keeps a trailing separator, so it is compared with the folder path plus one
  // separator. The next line checks that the directory was also created.
  EXPECT_EQ(server.settings.SERVERDIR, folder / "Bonuri" + platform::PathSeparator());
  EXPECT_TRUE(platform::IsDirectory(platform::PathOf(folder / "Bonuri")));
  // The line is matched together with its " :> " prefix and its CRLF ending, so a change to how
  // log lines are framed fails here too.
  EXPECT_THAT(folder.Read("log.log"), HasSubstr(" :> " + std::string(kStopLine) + "\r\n"));
}

// bytes is written as the marker's content, attributes are set on the file before the start, and
// removed tells whether the start must delete it.
struct MarkerCase {
  const char* name;
  std::string bytes;
  unsigned attributes;
  bool removed;
  // Without PrintTo, gtest would print the struct as raw bytes in its failure messages; here it
  // prints the case name.
  friend void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }
};

class ExportMarkerTest : public StartupTest, public testing::WithParamInterface<MarkerCase> {};

TEST_P(ExportMarkerTest, StaleEmptyMarkerIsRemoved) {
  folder.Write(kExportMarker, GetParam().bytes);
  // Wine under a Unix locale that is not UTF-8 cannot store a no-break space in a name.
  if (!folder.Exists(kExportMarker)) GTEST_SKIP() << "this file system cannot hold the marker's name";
  // ASSERT stops the case before Run when the attribute cannot be set, because a read-only marker
  // that stayed writable would test nothing.
  ASSERT_TRUE(platform::SetFileAttributes(platform::PathOf(folder / kExportMarker), GetParam().attributes));

  EXPECT_EQ(Run(), 0);

  // Empty markers go whether they are read-only or archive; a marker with any content stays.
  EXPECT_EQ(folder.Exists(kExportMarker), !GetParam().removed);
}

// The name lambda turns each case's name into the test's suffix, for example
// Markers/ExportMarkerTest.StaleEmptyMarkerIsRemoved/EmptyReadOnly.
INSTANTIATE_TEST_SUITE_P(Markers, ExportMarkerTest,
                         testing::Values(MarkerCase{"Empty", "", platform::AttrArchive, true},
                                         MarkerCase{"EmptyReadOnly", "", platform::AttrReadOnly, true},
                                         MarkerCase{"NotEmpty", "x", platform::AttrArchive, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, ErrorBitLeftInTheMedLifeFileIsCleared) {
  folder.Write("medlife.txt", "6\r\n");
  // The ini names the file by its full path, and the file starts with the value 6 and a CRLF.
  folder.Write("Zorvane.ini", "MedLifeFile=" + (folder / "medlife.txt") + "\r\n");

  EXPECT_EQ(Run(), 0);

  // 6 becomes 4: the bit worth 2 is cleared, the bit worth 4 is kept, and the CRLF ending is
  // written back.
  EXPECT_EQ(folder.Read("medlife.txt"), "4\r\n");
  // Both error states end at 0, so clearing the bit does not leave an error behind for the
  // operator.
  EXPECT_EQ(server.shownErrorState, 0);
  EXPECT_EQ(server.errorState, 0);
}

TEST_F(StartupTest, EmptyMedLifeFileIsLeftAlone) {
  folder.Write("medlife.txt", "");
  folder.Write("Zorvane.ini", "MedLifeFile=" + (folder / "medlife.txt") + "\r\n");

  EXPECT_EQ(Run(), 0);

  // An empty file is neither deleted nor given a value.
  EXPECT_TRUE(folder.Exists("medlife.txt"));
  EXPECT_EQ(folder.Read("medlife.txt"), "");
}

struct UpdateCase {
  const char* name;
  std::string update;
  const char* logLine;  // none: nothing about the update in the log
  friend void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.name; }
};

class StartupUpdateTest : public StartupTest, public testing::WithParamInterface<UpdateCase> {};

TEST_P(StartupUpdateTest, UpdateImageThatIsNotAppliedStaysAndTheStartGoesOn) {
  // The installed image is identical to the update in one case and one byte longer in the other,
  // so neither update is applied.
  folder.Write("zorvane.dat", "MZ image");
  folder.Write("zorvaneupdate.dat", GetParam().update);

  EXPECT_EQ(Run(), 0);

  // The update file stays for a later start, and no hand-over script is written for either
  // platform.
  EXPECT_TRUE(folder.Exists("zorvaneupdate.dat"));
  EXPECT_FALSE(folder.Exists("update.cmd"));
  EXPECT_FALSE(folder.Exists("update.sh"));
  const std::string log = folder.Read("log.log");
  EXPECT_THAT(log, HasSubstr(kStopLine));
  if (GetParam().logLine) {
    EXPECT_THAT(log, HasSubstr(GetParam().logLine));
  } else {
    // When no line is expected, no line of the log may mention the update at all.
    EXPECT_THAT(log, Not(HasSubstr("Actualizarea")));
  }
}

INSTANTIATE_TEST_SUITE_P(Images, StartupUpdateTest,
                         testing::Values(UpdateCase{"IdenticalToTheServer", "MZ image", nullptr},
                                         UpdateCase{
                                             "CutShort", "MZ imag",
                                             "Actualizarea amanata: zorvaneupdate.dat nu este un program intreg"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvane
