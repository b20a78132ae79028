// The server on a computer without the printer library: the message "Libraria nu
// este instalata" and the end of the server, before any printer state exists. Runs
// only where the library really is missing: scripts/test runs it last under Wine,
// after unregistering the virtual printer's COM library.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/box_driver.h"
#include "platform/process.h"
#include "support/programs.h"
#include "support/test_folder.h"

namespace {

using testing::HasSubstr;
using testing_support::TestFolder;

TEST(MissingLibraryEndToEnd, ServerShowsTheLibraryMessageAndEnds) {
  if (!std::getenv("ZORVANE_PRINTER_LIBRARY_UNREGISTERED"))
    GTEST_SKIP() << "needs a system where the printer library is not registered";
  TestFolder folder;
  platform::StartOptions options;
  options.workingFolder = folder.text();
  ASSERT_TRUE(platform::StartProgram(testing_support::ProgramPath("zorvane.dat"), "", options));

  // The box waits for the operator (no time-out): answer it.
  EXPECT_TRUE(testing_support::WaitFor([] { return platform::ClickBoxButton("Eroare", "OK"); }, 20000));
  EXPECT_TRUE(testing_support::WaitFor(
      [&] {
        return folder.Read("log.log").find("MessageBox: Eroare / Libraria nu este instalata Result:1") !=
               std::string::npos;
      },
      20000));
  // The instance mutex goes with the process.
  EXPECT_TRUE(testing_support::WaitFor(
      [] {
        return testing_support::RunAndWait(testing_support::ProgramPath(testing_support::Executable("mutex_probe")),
                                           {"ZorvaneDivarode-Quelbrin"}, "") == 0;
      },
      20000));
  EXPECT_FALSE(folder.Exists("vprinter"));
}

}  // namespace
