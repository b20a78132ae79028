/*
 * Tests IsReleasedByWriter, which tells whether a file is no longer held open by the program
 * writing it. The first case starts a helper that keeps a file open until a release file appears,
 * checks the file is reported as held, then creates that file and waits for the answer to change;
 * the second covers a closed file, a missing one and a folder.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "support/programs.h"
#include "support/test_folder.h"

namespace {

using platform::PathOf;
using testing_support::TestFolder;

TEST(PlatformReady, FileHeldByItsWriterIsNotReleased) {
  TestFolder folder;
  const auto file = PathOf(folder / "bon1.txt");
  platform::StartOptions options;
  options.hidden = true;
  ASSERT_TRUE(platform::StartProgram(
      testing_support::ProgramPath("hold_open"),
      testing_support::QuoteParameters({folder / "bon1.txt", folder / "release", "30000"}), options));
  // A missing file is also reported as not released, so waiting for written bytes keeps the checks
  // below from passing only because the file is not there yet.
  ASSERT_TRUE(testing_support::WaitFor([&] { return platform::FileSize(file) > 0; }, 20000))
      << "the writer never wrote";

  EXPECT_FALSE(platform::IsReleasedByWriter(file));
  EXPECT_FALSE(platform::IsReleasedByWriter(file));  // asking does not change the answer
  EXPECT_TRUE(platform::FileExists(file));

  folder.Write("release", "");
  EXPECT_TRUE(testing_support::WaitFor([&] { return platform::IsReleasedByWriter(file); }, 20000));
  EXPECT_EQ(folder.Read("bon1.txt"), "S,1,______,_,__;Paine;1.00;1.000;1;1;1;0;0;\r\n");
}

TEST(PlatformReady, ClosedFileIsReleasedAndMissingOneIsNot) {
  TestFolder folder;
  folder.Write("bon.txt", "x");
  EXPECT_TRUE(platform::IsReleasedByWriter(PathOf(folder / "bon.txt")));
  EXPECT_EQ(folder.Read("bon.txt"), "x");
  EXPECT_FALSE(platform::IsReleasedByWriter(PathOf(folder / "missing.txt")));
  EXPECT_FALSE(platform::IsReleasedByWriter(folder.path()));
}

}  // namespace
