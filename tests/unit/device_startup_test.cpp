// Start-up with a scripted printer: connection, clock check, port record, the
// FprWin counter seed, the second configuration load and the command-line action.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>

#include "device/device_clock.h"
#include "platform/stop_request.h"
#include "app/startup.h"
#include "support/device_fixture.h"

namespace zorvane {
namespace {

using platform::Variant;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// A clock difference in seconds, printer minus computer, and whether that difference must lead to
// setting the printer's clock.
struct ClockCase {
  const char* name;
  std::int64_t deviceMinusComputer;  // seconds
  bool set;
  friend void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }
};

class ClockBoundsTest : public testing::TestWithParam<ClockCase> {};

// The clock is set when the absolute difference lies strictly between 120 and 10800 seconds. 121
// and 10799 set it, 120 and 10800 do not, and 300 sets it on either side. Four hours and 90
// seconds leave it alone. computer is 2024-01-22 09:53:41 as LocalSeconds counts it.
TEST_P(ClockBoundsTest, TwoMinutesToThreeHoursBothExcluded) {
  const std::int64_t computer = 1705917221;
  EXPECT_EQ(DeviceClockNeedsSetting(computer + GetParam().deviceMinusComputer, computer), GetParam().set);
}

INSTANTIATE_TEST_SUITE_P(Differences, ClockBoundsTest,
                         testing::Values(ClockCase{"Exactly120", -120, false}, ClockCase{"Just121", -121, true},
                                         ClockCase{"Just10799", 10799, true}, ClockCase{"Exactly10800", -10800, false},
                                         ClockCase{"FiveMinutesBehind", -300, true},
                                         ClockCase{"FiveMinutesAhead", 300, true},
                                         ClockCase{"FourHoursBehind", -4 * 3600, false},
                                         ClockCase{"NinetySecondsBehind", -90, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts seconds from 1970-01-01 00:00 with no zone shift applied to the fields; from 28 February
// to 1 March of a leap year is two days.
TEST(LocalSecondsTest, CountsFrom1970) {
  EXPECT_EQ(LocalSeconds({1970, 1, 1, 0, 0, 0, 0}), 0);
  EXPECT_EQ(LocalSeconds({2024, 1, 22, 9, 53, 41, 0}), 1705917221);
  EXPECT_EQ(LocalSeconds({2024, 3, 1, 0, 0, 0, 0}) - LocalSeconds({2024, 2, 28, 0, 0, 0, 0}), 2 * 86400);
}

class DeviceStartupTest : public testing_support::DeviceFixture {
 protected:
  // Starts with no device object and default settings, so each run must connect by itself.
  // createObject counts connections and hands back the scripted printer, which reports receipt 41,
  // meaning receipts were already issued.
  DeviceStartupTest() {
    server.device.object = nullptr;
    server.settings = Settings();
    server.device.createObject = [this] {
      ++created;
      return printer;
    };
    printer->AnswerText("GetFactoryNumber", {"", "ZK100200"});  // answers once connected
    printer->AnswerInt("FindFirstFPCOMEx", {50446848});
    printer->AnswerInt("GetLineWidth", {40});
    printer->AnswerInt("GetBonNumber", {41});
  }

  // The printer's clock that far from the computer's, as the library answers it.
  void DeviceClockOff(std::int64_t seconds) {
    // Turns local seconds since 1970 into days since 1899-12-30, which begins 25569 days earlier
    // (70 × 365 + 17 leap days + 2). Zero seconds would give 25569.0, and the result is answered
    // as a Date variant.
    const double days = static_cast<double>(LocalSeconds(clock.Now()) + seconds) / 86400.0 + 25569.0;
    printer->Answer("GetDateTime", {Variant::Real(days, Variant::Type::Date)});
  }

  // Runs the whole start-up with these command-line parameters and returns its exit code.
  int Run(std::vector<std::string> parameters) { return RunServer(server, parameters); }

  int created = 0;
};

// The lower-case action d still runs the diagnostic. The object is created once and released at
// the end, and the port and speed found by the search are used and kept in the settings. The width
// ends at 32, although GetLineWidth answers 40.
TEST_F(DeviceStartupTest, DiagnosticActionPrintsTheTicketAndReleasesTheDevice) {
  EXPECT_EQ(Run({"d"}), 0);

  EXPECT_EQ(printer->CountOf("Diagnostic"), 1);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(server.device.object, nullptr);
  EXPECT_EQ(server.device.portName, "COM3");
  EXPECT_EQ(server.device.baudRate, 115200);
  EXPECT_EQ(server.settings.COM, 3);  // found by the search, kept over the second load
  EXPECT_EQ(server.settings.PORT, 115200);
  EXPECT_EQ(server.settings.LINEWIDTH, 32);
  EXPECT_EQ(printer->CountOf("GetDateTime"), 0);  // receipts issued already: the clock is left alone
}

// A configured COM7 at 9600 skips the port search entirely, and its line width of 28 is kept.
TEST_F(DeviceStartupTest, ConfiguredPortWins) {
  folder.Write("Zorvane.ini", "COM=COM7\r\nPort=9600\r\nLineWidth=28\r\n");

  EXPECT_EQ(Run({"D"}), 0);

  EXPECT_EQ(printer->CountOf("FindFirstFPCOMEx"), 0);
  EXPECT_EQ(server.device.portName, "COM7");
  EXPECT_EQ(server.device.baudRate, 9600);
  EXPECT_EQ(server.settings.LINEWIDTH, 28);
}

// Clock offset for a printer that has issued no receipt yet, and whether start-up must set its
// clock.
struct StartClockCase {
  const char* name;
  std::int64_t off;
  bool set;
  friend void PrintTo(const StartClockCase& c, std::ostream* os) { *os << c.name; }
};

class StartClockTest : public DeviceStartupTest, public testing::WithParamInterface<StartClockCase> {};

// With receipt number 0 the clock is read exactly once, and it is set only for an offset inside
// the bounds tested above.
TEST_P(StartClockTest, BeforeTheFirstReceiptTheClockIsChecked) {
  printer->AnswerInt("GetBonNumber", {0});
  DeviceClockOff(GetParam().off);

  EXPECT_EQ(Run({"D"}), 0);

  EXPECT_EQ(printer->CountOf("GetDateTime"), 1);
  EXPECT_EQ(printer->CountOf("SetLocalDateTime"), GetParam().set ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Clocks, StartClockTest,
                         testing::Values(StartClockCase{"FiveMinutesBehind", -300, true},
                                         StartClockCase{"FourHoursBehind", -4 * 3600, false},
                                         StartClockCase{"NinetySecondsBehind", -90, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Locates the single GetDateTime in the log: the read must come straight after
// Setup(3,115200,3,1000), and the setting must come straight after the read.
TEST_F(DeviceStartupTest, ClockIsReadAfterItsSetup) {
  printer->AnswerInt("GetBonNumber", {0});
  DeviceClockOff(-300);
  folder.Write("Zorvane.ini", "COM=3\r\nPort=115200\r\n");

  Run({"D"});

  const std::vector<std::string> calls = printer->Calls();
  const auto read = std::find(calls.begin(), calls.end(), "GetDateTime");
  ASSERT_NE(read, calls.end());
  EXPECT_EQ(*(read - 1), "Setup(3,115200,3,1000)");
  EXPECT_EQ(*(read + 1), "SetLocalDateTime");
}

// Whether fprwincounter exists, its content before the run, the printer's receipt number, and the
// content expected after start-up.
struct CounterCase {
  const char* name;
  bool present;
  std::string before;
  long long receiptNumber;
  std::string after;
  friend void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.name; }
};

class CounterSeedTest : public DeviceStartupTest, public testing::WithParamInterface<CounterCase> {};

// A missing or empty file is written as the next receipt number with CRLF, so 41 gives 42 and
// 99998 gives 99999, while 99999 wraps to 1. A file with content is left as it was.
TEST_P(CounterSeedTest, SeededOnlyWhenMissingOrEmpty) {
  if (GetParam().present) folder.Write("fprwincounter", GetParam().before);
  printer->AnswerInt("GetBonNumber", {GetParam().receiptNumber});

  Run({"D"});

  EXPECT_EQ(folder.Read("fprwincounter"), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Counters, CounterSeedTest,
                         testing::Values(CounterCase{"Missing", false, "", 41, "42\r\n"},
                                         CounterCase{"Empty", true, "", 41, "42\r\n"},
                                         CounterCase{"ExistingStays", true, "777\r\n", 41, "777\r\n"},
                                         CounterCase{"UpTo99999", false, "", 99998, "99999\r\n"},
                                         CounterCase{"Above99999StartsAt1", false, "", 99999, "1\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Command-line parameters, configuration text, and how many diagnostics start-up should print
// before the operator loop.
struct InteractiveCase {
  const char* name;
  std::vector<std::string> parameters;
  std::string configuration;
  int diagnostics;
  friend void PrintTo(const InteractiveCase& c, std::ostream* os) { *os << c.name; }
};

class InteractiveStartTest : public DeviceStartupTest, public testing::WithParamInterface<InteractiveCase> {
 protected:
  // The stop request made by the test is cleared here, so it cannot end the loop of a later run.
  ~InteractiveStartTest() override { platform::ClearStopRequest(); }
};

// A stop asked for before the loop starts ends it after its first pass.
TEST_P(InteractiveStartTest, RunsTheOperatorLoopUntilAStopAndShutsDown) {
  folder.Write("Zorvane.ini", GetParam().configuration);
  platform::RequestStop();

  EXPECT_EQ(Run(GetParam().parameters), 0);

  EXPECT_EQ(printer->CountOf("Diagnostic"), GetParam().diagnostics);
  // The log must record the end of the loop, and the object must be released after it.
  EXPECT_THAT(folder.Read("log.log"), HasSubstr("bucla operatorului se incheie."));
  EXPECT_EQ(server.device.object, nullptr);
}

// With no parameters or an empty one the loop runs. Diagnostic=3 prints one diagnostic before it,
// and Diagnostic=2 prints none at start.
INSTANTIATE_TEST_SUITE_P(Starts, InteractiveStartTest,
                         testing::Values(InteractiveCase{"NoParameters", {}, "", 0},
                                         InteractiveCase{"EmptyParameterWithDiagnostic", {""}, "Diagnostic=3\r\n", 1},
                                         InteractiveCase{"DiagnosticTwoIsNotAtStart", {}, "Diagnostic=2\r\n", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReportActionCase {
  const char* name;
  std::vector<std::string> parameters;
  std::vector<std::string> sent;  // the report calls, rendered
  friend void PrintTo(const ReportActionCase& c, std::ostream* os) { *os << c.name; }
};

class ReportActionTest : public DeviceStartupTest, public testing::WithParamInterface<ReportActionCase> {};

// The printer's current receipt number is 41.
TEST_P(ReportActionTest, RunsTheReportAndShutsDown) {
  // Only ReportEJ2 and SendCommandDirect calls are compared, so connection and setup traffic
  // around them does not matter.
  EXPECT_EQ(Run(GetParam().parameters), 0);

  EXPECT_EQ(printer->CallsOf({"ReportEJ2", "SendCommandDirect"}), GetParam().sent);
  EXPECT_EQ(server.device.object, nullptr);
}

// The action letter works in either case; x and Z send the daily X and Z commands. A copy without
// a number, with 0 or with a non-number goes to the current receipt, 41. 15 and 41 are copied as
// given, while 42 or a negative number sends nothing.
INSTANTIATE_TEST_SUITE_P(Actions, ReportActionTest,
                         testing::Values(ReportActionCase{"DailyX", {"x"}, {"SendCommandDirect('|X')"}},
                                         ReportActionCase{"DailyZ", {"Z"}, {"SendCommandDirect('|Z')"}},
                                         ReportActionCase{"CopyOfTheLastReceipt", {"C"}, {"ReportEJ2(41)"}},
                                         ReportActionCase{"CopyNumberZeroIsTheLast", {"c", "0"}, {"ReportEJ2(41)"}},
                                         ReportActionCase{
                                             "CopyWithoutNumberIsTheLast", {"C", "copie"}, {"ReportEJ2(41)"}},
                                         ReportActionCase{"CopyInRange", {"C", "15"}, {"ReportEJ2(15)"}},
                                         ReportActionCase{"CopyOfTheCurrentReceipt", {"C", "41"}, {"ReportEJ2(41)"}},
                                         ReportActionCase{"CopyPastTheCurrentReceipt", {"C", "42"}, {}},
                                         ReportActionCase{"CopyOfANegativeNumber", {"C", "-2"}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvane
