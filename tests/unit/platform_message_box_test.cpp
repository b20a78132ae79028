// The boxes as real windows, on Windows and under Wine. On Linux they are terminal
// forms, which these tests skip.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/box_driver.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/stop_request.h"
#include "support/box_operator.h"

namespace {

using platform::BoxKind;
using platform::BoxRequest;

bool WindowsBoxes() { return platform::PathSeparator() == '\\' && platform::OperatorPresent(); }

using Operator = testing_support::BoxOperator;

TEST(PlatformMessageBox, TimedBoxClosesItselfWithOne) {
  if (!WindowsBoxes()) GTEST_SKIP() << "windows only";
  platform::Clock& clock = platform::SystemClock();
  const std::int64_t start = clock.MonotonicMs();
  EXPECT_EQ(platform::ShowBox({BoxKind::Timed, "Zorvane test timed", "Imprimanta nu raspunde", 300, false}, clock), 1);
  const std::int64_t elapsed = clock.MonotonicMs() - start;
  EXPECT_GE(elapsed, 300);
  EXPECT_LT(elapsed, 10000);
}

TEST(PlatformMessageBox, CountdownRunsOnTheGivenClock) {
  if (!WindowsBoxes()) GTEST_SKIP() << "windows only";
  platform::TestClock clock;
  EXPECT_EQ(platform::ShowBox({BoxKind::Retry, "Zorvane test clock", "a\nb\r\nc", 300, true}, clock), 1);
  // 25 ms rounds until more than the time-out has passed on the test clock.
  EXPECT_EQ(clock.SleptMs(), 325);
}

struct ButtonCase {
  BoxKind kind;
  bool exitOption;
  std::string button;  // empty: the window's close button
  int result;
};

class BoxButtonTest : public testing::TestWithParam<ButtonCase> {};

TEST_P(BoxButtonTest, ResultOfTheButton) {
  if (!WindowsBoxes()) GTEST_SKIP() << "windows only";
  const ButtonCase& c = GetParam();
  const std::string title = "Zorvane test " + std::to_string(static_cast<int>(c.kind)) + c.button;
  Operator click(
      [&] { return c.button.empty() ? platform::CloseBox(title) : platform::ClickBoxButton(title, c.button); });
  EXPECT_EQ(platform::ShowBox({c.kind, title, "Eroare", 0, c.exitOption}, platform::SystemClock()), c.result);
  EXPECT_TRUE(click.done()) << "the box or its button was never found";
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, BoxButtonTest,
    testing::Values(ButtonCase{BoxKind::Timed, false, "OK", 1}, ButtonCase{BoxKind::Timed, false, "Cancel", 0},
                    ButtonCase{BoxKind::Timed, true, "Iesire", 9}, ButtonCase{BoxKind::Timed, false, "", 0},
                    ButtonCase{BoxKind::Retry, false, "Reincearca", 1}, ButtonCase{BoxKind::Retry, true, "Iesire", 9},
                    ButtonCase{BoxKind::Retry, true, "", 0}),
    [](const testing::TestParamInfo<ButtonCase>& info) {
      const ButtonCase& c = info.param;
      return std::string(c.kind == BoxKind::Timed ? "Timed" : "Retry") + (c.exitOption ? "WithExit" : "") +
             (c.button.empty() ? "Closed" : c.button);
    });

// How the operator confirms: the button, Enter (13) or Execute (43).
class PasswordTest : public testing::TestWithParam<int> {};

TEST_P(PasswordTest, TypedTextIsReturnedWhenConfirmed) {
  if (!WindowsBoxes()) GTEST_SKIP() << "windows only";
  const std::string title = "Exit - ZT" + std::to_string(GetParam());
  Operator type([&] {
    if (!platform::SetBoxField(title, "731")) return false;
    return GetParam() == 0 ? platform::ClickBoxButton(title, "OK") : platform::PressBoxKey(title, GetParam());
  });
  EXPECT_EQ(platform::AskPassword(title), "731");
  EXPECT_TRUE(type.done());
}

INSTANTIATE_TEST_SUITE_P(Confirmations, PasswordTest, testing::Values(0, 13, 43));

TEST(PlatformMessageBox, PasswordIsReturnedWhenClosed) {
  if (!WindowsBoxes()) GTEST_SKIP() << "windows only";
  const std::string title = "Exit - ZT closed";
  Operator type([&] { return platform::SetBoxField(title, "73ă") && platform::CloseBox(title); });
  EXPECT_EQ(platform::AskPassword(title), "73ă");
  EXPECT_TRUE(type.done());
}

// A stop request (Ctrl-C, closing the console) while a box waits for its operator
// closes it as its time-out would; the password dialog gives nothing typed.
class BoxStopTest : public testing::TestWithParam<bool> {
 protected:
  ~BoxStopTest() override { platform::ClearStopRequest(); }
};

TEST_P(BoxStopTest, StopRequestClosesTheBoxAsItsTimeOutWould) {
  if (!WindowsBoxes()) GTEST_SKIP() << "windows only";
  const bool password = GetParam();
  const std::string title = password ? "Exit - ZT stop" : "Zorvane test stop";
  // Once the box is up (its text field found), something is typed and the stop comes.
  Operator stop([&] {
    if (!platform::SetBoxField(title, "731")) return false;
    platform::RequestStop();
    return true;
  });
  if (password) {
    EXPECT_EQ(platform::AskPassword(title), "");
  } else {
    EXPECT_EQ(platform::ShowBox({BoxKind::Retry, title, "Eroare", 0, true}, platform::SystemClock()), 1);
  }
  EXPECT_TRUE(stop.done()) << "the box was never found";
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxStopTest, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
  return std::string(info.param ? "Password" : "RetryBox");
});

}  // namespace
