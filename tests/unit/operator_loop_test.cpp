// The operator loop's passes on a test clock with a scripted printer: the status check
// every 3 seconds, closing of fully paid receipts, the daily cash-in, the status file,
// the MedLife status file, the export marker wait and the request to stop.
#include "operator/operator_loop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/stop_request.h"
#include "server/export_marker.h"
#include "server/folder_scan.h"
#include "support/device_fixture.h"
#include "unit/acting_clock.h"

namespace zorvane {
namespace {

using platform::Variant;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using testing_support::ActingClock;

class OperatorLoopTest : public testing_support::DeviceFixture {
 protected:
  OperatorLoopTest() {
    Healthy();
    Cash(0);
    printer->AnswerObject("GetOperatorUserPass", {{"passwd", Variant::Str("1")}});
    printer->AnswerObject("GetCurrentBonInfo", {{"paystarted", Variant::Int(0)}});
  }

  // Status bytes with only a bit that means nothing to the operator: the printer answers.
  void Healthy() { printer->AnswerObject("GetStatus", {{"ST0", Variant::Int(0x80)}}); }
  void Cash(double amount) {
    printer->AnswerObject("GetDailyOfficialIncomes", {{"paytype0sum", Variant::Real(amount)}});
  }

  // Passes until the test clock reaches the given monotonic time.
  void PassesUntil(std::int64_t ms) {
    while (clock.MonotonicMs() < ms) OperatorLoopPass(server, loop);
  }

  // The same printer and settings on a clock that starts at another time of day.
  std::unique_ptr<Server> ServerOn(platform::Clock& otherClock) {
    auto other = std::make_unique<Server>(otherClock, ui, folder.text());
    other->device.object = server.device.object;
    other->device.decimalSeparator = server.device.decimalSeparator;
    other->settings = server.settings;
    return other;
  }

  OperatorLoop loop;
};

TEST_F(OperatorLoopTest, StatusIsReadOnlyEveryThreeSeconds) {
  StartOperatorLoop(server, loop);
  PassesUntil(10000);
  EXPECT_EQ(printer->CountOf("GetStatus"), 3);
  EXPECT_THAT(ui.boxes, IsEmpty());
}

struct ClosingCase {
  const char* name;
  bool paymentStarted;
  double subtotal;
  std::vector<std::string> calls;  // subtotal and closing, in order
  friend void PrintTo(const ClosingCase& c, std::ostream* os) { *os << c.name; }
};

class AutomaticClosingTest : public OperatorLoopTest, public testing::WithParamInterface<ClosingCase> {};

TEST_P(AutomaticClosingTest, FullyPaidReceiptClosedAtTheStatusCheck) {
  printer->AnswerObject("GetCurrentBonInfo", {{"paystarted", Variant::Int(GetParam().paymentStarted ? 1 : 0)}});
  printer->Answer("CalcIntermediateSum2", {Variant::Real(GetParam().subtotal)});
  StartOperatorLoop(server, loop);
  PassesUntil(2990);
  EXPECT_EQ(printer->CountOf("Terminatebon"), 0);
  PassesUntil(3100);
  EXPECT_EQ(printer->CallsOf({"CalcIntermediateSum2", "Terminatebon"}), GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    Receipts, AutomaticClosingTest,
    testing::Values(
        ClosingCase{"NothingLeftToPay", true, 0.0, {"CalcIntermediateSum2(0,0,0,0.0,0)", "Terminatebon(1)"}},
        ClosingCase{"NoiseBelowACent", true, 0.004, {"CalcIntermediateSum2(0,0,0,0.0,0)", "Terminatebon(1)"}},
        ClosingCase{"StillToPay", true, 0.01, {"CalcIntermediateSum2(0,0,0,0.0,0)"}},
        ClosingCase{"NoPaymentYet", false, 0.0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct StartCashCase {
  const char* name;
  double sumeServici;
  double cash;
  int cashIns;
  int cashQuestions;
  friend void PrintTo(const StartCashCase& c, std::ostream* os) { *os << c.name; }
};

class StartCashInTest : public OperatorLoopTest, public testing::WithParamInterface<StartCashCase> {};

TEST_P(StartCashInTest, MadeOnlyOnAnEmptyDrawer) {
  server.settings.SUMESERVICI = GetParam().sumeServici;
  Cash(GetParam().cash);
  StartOperatorLoop(server, loop);
  EXPECT_EQ(printer->CountOf("OfficialSumsEx"), GetParam().cashIns);
  EXPECT_EQ(printer->CountOf("GetDailyOfficialIncomes"), GetParam().cashQuestions);
  EXPECT_FALSE(loop.cashInDone);
}

INSTANTIATE_TEST_SUITE_P(Drawers, StartCashInTest,
                         testing::Values(StartCashCase{"EmptyDrawer", 100, 0, 1, 1},
                                         StartCashCase{"CashPresent", 100, 12.5, 0, 1},
                                         StartCashCase{"NoServiceSum", 0, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OperatorLoopTest, StartUpCashInPutsTheServiceSum) {
  server.settings.SUMESERVICI = 100;
  StartOperatorLoop(server, loop);
  EXPECT_THAT(printer->CallsOf({"OfficialSumsEx"}), ElementsAre("OfficialSumsEx(1,'1',0,100.0,'')"));
}

// Started at 08:00 with nothing in the drawer: the cash goes in at once, and the
// check after 09:00 finds it there.
TEST_F(OperatorLoopTest, NineOClockCheckFindsTheStartUpCash) {
  platform::TestClock morning({2024, 1, 22, 8, 0, 0, 0});
  server.settings.SUMESERVICI = 100;
  std::unique_ptr<Server> early = ServerOn(morning);
  printer->Answer("GetDailyOfficialIncomes", {printer->ObjectVariant({{"paytype0sum", Variant::Real(0)}}),
                                              printer->ObjectVariant({{"paytype0sum", Variant::Real(100)}})});
  StartOperatorLoop(*early, loop);
  EXPECT_EQ(printer->CountOf("OfficialSumsEx"), 1);
  while (morning.MonotonicMs() < 10000) OperatorLoopPass(*early, loop);
  morning.Advance(3600000 - 20000);  // 08:59:50
  while (morning.MonotonicMs() < 3600000 + 10000) OperatorLoopPass(*early, loop);
  EXPECT_EQ(printer->CountOf("OfficialSumsEx"), 1);
  EXPECT_GT(printer->CountOf("GetDailyOfficialIncomes"), 1);  // asked again after nine
  EXPECT_FALSE(loop.cashInDone);
}

// The drawer stays empty the whole time: one cash-in after 09:00 each day, none before.
TEST_F(OperatorLoopTest, AtMostOneCashInEachDayAfterNine) {
  platform::TestClock night({2024, 1, 22, 8, 59, 50, 0});
  server.settings.SUMESERVICI = 100;
  std::unique_ptr<Server> late = ServerOn(night);
  StartOperatorLoop(*late, loop);
  std::vector<int> cashInsAt;  // the hour of each cash-in after the start
  const auto passesUntil = [&](std::int64_t ms) {
    while (night.MonotonicMs() < ms) {
      const int before = printer->CountOf("OfficialSumsEx");
      OperatorLoopPass(*late, loop);
      if (printer->CountOf("OfficialSumsEx") > before) cashInsAt.push_back(night.Now().hour);
    }
  };
  passesUntil(9000);  // 08:59:59: still before nine
  EXPECT_THAT(cashInsAt, IsEmpty());
  passesUntil(15000);
  EXPECT_THAT(cashInsAt, ElementsAre(9));
  EXPECT_TRUE(loop.cashInDone);
  // Through the night to the next morning: the flag clears before nine.
  night.Advance(22 * 3600000LL);  // about 07:00:50 the next day
  passesUntil(night.MonotonicMs() + 4000);
  EXPECT_FALSE(loop.cashInDone);
  night.Advance(2 * 3600000LL);  // about 09:00:54
  passesUntil(night.MonotonicMs() + 10000);
  EXPECT_THAT(cashInsAt, ElementsAre(9, 9));
}

TEST_F(OperatorLoopTest, StatusFileRefreshedEveryStatusTime) {
  server.settings.STATUSFILE = folder / "status.txt";
  server.settings.STATUSTIME = 1000;
  StartOperatorLoop(server, loop);
  std::vector<std::int64_t> written;
  while (clock.MonotonicMs() < 5500) {
    OperatorLoopPass(server, loop);
    if (folder.Exists("status.txt")) {
      written.push_back(clock.MonotonicMs());
      ASSERT_TRUE(platform::ForceDelete(platform::PathOf(folder / "status.txt")));
    }
  }
  ASSERT_EQ(written.size(), 5u);
  for (std::size_t i = 0; i < written.size(); ++i) {
    EXPECT_GT(written[i], 1000 * static_cast<std::int64_t>(i + 1));
    EXPECT_LT(written[i], 1000 * static_cast<std::int64_t>(i + 1) + 30);
  }
}

TEST_F(OperatorLoopTest, NoStatusFileWithoutStatusTime) {
  server.settings.STATUSFILE = folder / "status.txt";
  StartOperatorLoop(server, loop);
  PassesUntil(5000);
  EXPECT_FALSE(folder.Exists("status.txt"));
}

// A box of the status check sets the error bit of the MedLife file for one pass; the
// next pass, free of errors, clears it.
TEST_F(OperatorLoopTest, MedLifeFileFollowsTheErrorState) {
  server.settings.MEDLIFEFILE = folder / "medlife.txt";
  server.settings.MEDLIFECODEROARE = 2;
  folder.Write("medlife.txt", "1\r\n");
  printer->AnswerObject("GetStatus", {{"ST0", Variant::Int(0x80 | 0x20)}});  // RAM reset
  StartOperatorLoop(server, loop);
  PassesUntil(3000);
  EXPECT_EQ(folder.Read("medlife.txt"), "1\r\n");
  OperatorLoopPass(server, loop);
  ASSERT_THAT(ui.Titles(), ElementsAre("Eroare"));
  EXPECT_EQ(folder.Read("medlife.txt"), "3\r\n");
  OperatorLoopPass(server, loop);
  EXPECT_EQ(folder.Read("medlife.txt"), "1\r\n");
}

// A box shown during the start-up set the bit; the loop clears it before its first
// pass, not only when a later box comes and goes.
TEST_F(OperatorLoopTest, MedLifeBitOfAStartUpBoxIsClearedBeforeTheFirstPass) {
  server.settings.MEDLIFEFILE = folder / "medlife.txt";
  server.settings.MEDLIFECODEROARE = 2;
  folder.Write("medlife.txt", "3\r\n");
  server.errorState = 1;
  server.shownErrorState = 1;
  StartOperatorLoop(server, loop);
  EXPECT_EQ(folder.Read("medlife.txt"), "1\r\n");
  PassesUntil(1000);
  EXPECT_EQ(folder.Read("medlife.txt"), "1\r\n");
}

// A printer that answers and the native folder: the passes scan and watch the marker.
class ExportWaitTest : public testing::Test {
 protected:
  ExportWaitTest() {
    server.device.object = printer;
    printer->AnswerObject("GetStatus", {{"ST0", Variant::Int(0x80)}});
    server.settings.SERVERDIR = folder / "in" + std::string(1, platform::PathSeparator());
    platform::MakeDirectory(platform::PathOf(server.settings.SERVERDIR));
    server.processors[ScanNative] = [this](const std::string& path) {
      processedAt.push_back(clock.MonotonicMs());
      platform::ForceDelete(platform::PathOf(path));
    };
  }
  ~ExportWaitTest() override { platform::ClearStopRequest(); }

  bool MarkerPossible() {
    folder.Write(kExportMarker, "");
    return folder.Exists(kExportMarker);
  }

  testing_support::TestFolder folder;
  ActingClock clock;
  testing_support::ScriptedOperator ui;
  Server server{clock, ui, folder.text()};
  std::shared_ptr<testing_support::FakePrinter> printer = std::make_shared<testing_support::FakePrinter>();
  std::vector<std::int64_t> processedAt;
  OperatorLoop loop;
};

TEST_F(ExportWaitTest, EmptyMarkerHoldsProcessingUntilDeleted) {
  if (!MarkerPossible()) GTEST_SKIP() << "this file system cannot hold the marker's name";
  std::vector<std::string> tooltips;
  clock.onSleep = [&](std::int64_t elapsed) {
    tooltips.push_back(server.tray.tooltip);
    if (elapsed >= 1000 && !folder.Exists("in/bon1.txt") && processedAt.empty()) folder.Write("in/bon1.txt", "x");
    if (elapsed >= 5000) platform::ForceDelete(platform::PathOf(folder / kExportMarker));
  };
  StartOperatorLoop(server, loop);
  while (processedAt.empty() && clock.MonotonicMs() < 20000) OperatorLoopPass(server, loop);
  ASSERT_EQ(processedAt.size(), 1u);
  EXPECT_GE(processedAt[0], 5000);
  EXPECT_LT(processedAt[0], 5300);
  EXPECT_THAT(tooltips, testing::Contains("Zorvane\n-Export XML-\n-Rog Asteptati-"));
  EXPECT_EQ(server.tray.tooltip, "");
  const std::string log = folder.Read("log.log");
  EXPECT_THAT(log, HasSubstr("Export XML in curs"));
  EXPECT_THAT(log, HasSubstr("Asteptarea exportului XML s-a incheiat"));
}

TEST_F(ExportWaitTest, MarkerWithContentIsIgnored) {
  if (!MarkerPossible()) GTEST_SKIP() << "this file system cannot hold the marker's name";
  folder.Write(kExportMarker, "lucrez");
  folder.Write("in/bon1.txt", "x");
  StartOperatorLoop(server, loop);
  OperatorLoopPass(server, loop);
  OperatorLoopPass(server, loop);
  EXPECT_EQ(processedAt.size(), 1u);
  EXPECT_LT(clock.MonotonicMs(), 50);
  EXPECT_TRUE(folder.Exists(kExportMarker));
  EXPECT_EQ(folder.Read("log.log"), "");
}

// Ctrl-C while the export runs: the server does not wait for the export to end.
TEST_F(ExportWaitTest, StopRequestEndsTheWait) {
  if (!MarkerPossible()) GTEST_SKIP() << "this file system cannot hold the marker's name";
  clock.onSleep = [&](std::int64_t elapsed) {
    if (elapsed >= 1000) platform::RequestStop();
  };
  RunOperatorLoop(server);
  EXPECT_LT(clock.MonotonicMs(), 1300);
  EXPECT_TRUE(folder.Exists(kExportMarker));
  EXPECT_EQ(server.tray.tooltip, "");
}

// A stop asked for while a file is printed: that file is finished, the next one is left
// for the next start, and the loop ends after its pass.
TEST_F(ExportWaitTest, StopRequestEndsTheLoopAfterThePass) {
  folder.Write("in/bon1.txt", "x");
  folder.Write("in/bon2.txt", "x");
  server.processors[ScanNative] = [this](const std::string& path) {
    processedAt.push_back(clock.MonotonicMs());
    platform::ForceDelete(platform::PathOf(path));
    platform::RequestStop();
  };
  RunOperatorLoop(server);
  EXPECT_EQ(processedAt.size(), 1u);
  EXPECT_EQ(testing_support::NamesIn(server.settings.SERVERDIR).size(), 1u);
  EXPECT_THAT(folder.Read("log.log"), HasSubstr("bucla operatorului se incheie"));
}

}  // namespace
}  // namespace zorvane
