// pellwick stays resident holding the mutex "pellwick.exe": a second copy sees it and
// ends at once, and once the first has been ended the mutex is free again.
#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "platform/process.h"
#include "support/programs.h"
#include "support/test_folder.h"

namespace {

using testing_support::TestFolder;

// 1 while another program holds the mutex, 0 when it is free.
int ProbeMarker() {
  return testing_support::RunAndWait(testing_support::ProgramPath(testing_support::Executable("mutex_probe")),
                                     {"pellwick.exe"}, testing_support::BinFolder());
}

TEST(Marker, SecondCopySeesTheFirstOnlyWhileTheFirstRuns) {
  ASSERT_EQ(ProbeMarker(), 0) << "another pellwick is running on this machine";
  TestFolder folder;
  // A name of its own, so that ending it from outside touches nothing else.
  const std::string first = "pellwick-" + std::to_string(platform::SystemClock().MonotonicMs()) +
                            (testing_support::OnWindows() ? ".exe" : "");
  ASSERT_TRUE(testing_support::CopyProgram(testing_support::Executable("pellwick"), folder.text(), first));
  ASSERT_TRUE(testing_support::CopyProgram(testing_support::Executable("pellwick"), folder.text(),
                                           testing_support::Executable("second")));

  platform::StartOptions background;
  background.hidden = true;
  background.workingFolder = folder.text();
  if (testing_support::OnWindows()) {
    ASSERT_TRUE(platform::StartProgram(folder / first, "", background));
  } else {
    // The first copy ends by itself after 4 s, as if ended from outside.
    ASSERT_TRUE(platform::StartProgram("timeout", testing_support::QuoteParameters({"4", folder / first}), background));
  }
  // Give it time to claim the mutex before anyone else asks for it.
  platform::SystemClock().SleepMs(testing_support::OnWindows() ? 1500 : 300);
  EXPECT_EQ(ProbeMarker(), 1);

  // The second copy finds the mutex taken and ends at once instead of staying resident.
  if (testing_support::OnWindows()) {
    EXPECT_EQ(testing_support::RunAndWait(folder / testing_support::Executable("second"), {}, folder.text()), 0);
  } else {
    EXPECT_EQ(testing_support::RunAndWait("timeout", {"2", folder / "second"}, folder.text()), 0);
  }
  EXPECT_EQ(ProbeMarker(), 1) << "the first copy is still resident";

  if (testing_support::OnWindows()) testing_support::RunAndWait("taskkill", {"/F", "/IM", first}, folder.text());
  EXPECT_TRUE(testing_support::WaitFor([] { return ProbeMarker() == 0; }, 10000));
}

}  // namespace
