// The stop flag set by the system's stop requests.
#include "platform/stop_request.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

class StopRequestTest : public testing::TestWithParam<int> {
 protected:
  // The flag is cleared after each case, so a signal raised here does not leave it set for the
  // next test.
  ~StopRequestTest() override { platform::ClearStopRequest(); }
};

TEST_P(StopRequestTest, SignalSetsTheFlagInsteadOfEndingTheProcess) {
  platform::WatchStopRequests();
  platform::ClearStopRequest();
  EXPECT_FALSE(platform::StopRequested());
  // raise returns 0 and the test goes on running, which shows the handler installed by
  // WatchStopRequests took the place of the default ending.
  ASSERT_EQ(std::raise(GetParam()), 0);
  EXPECT_TRUE(platform::StopRequested());
  platform::ClearStopRequest();
  EXPECT_FALSE(platform::StopRequested());
}

INSTANTIATE_TEST_SUITE_P(Signals, StopRequestTest, testing::Values(SIGINT, SIGTERM));

TEST(StopRequest, RequestedFromInside) {
  platform::RequestStop();
  EXPECT_TRUE(platform::StopRequested());
  platform::ClearStopRequest();
  EXPECT_FALSE(platform::StopRequested());
}

}  // namespace
