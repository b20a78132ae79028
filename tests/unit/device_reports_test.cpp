// Reports and memory readouts with a scripted printer: each operation's exact
// command strings, the range corrections, the journal export and the date forms.
#include "device/reports.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "device/automation_date.h"
#include "support/device_fixture.h"

namespace zorvane {
namespace {

using platform::Variant;
using testing::IsEmpty;

// One conversion case: name labels the test, dateText is the input and automationDate is the exact
// text expected; PrintTo makes a failure show only the name.
struct DateCase {
  const char* name;
  const char* dateText;
  const char* automationDate;
  friend void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }
};

class AutomationDateTest : public testing::TestWithParam<DateCase> {};

// Days since 1899-12-30 with the time of day as a fraction. Noon on 2024-05-17 is 45429 + 0.5. One
// second is 1/86400 = 0.0000115741 after rounding to ten decimals. The last second of a day is
// 86399/86400 = 0.9999884259.
TEST_P(AutomationDateTest, ShortestDecimalOfDaysSince18991230) {
  EXPECT_EQ(AutomationDateText(GetParam().dateText), GetParam().automationDate);
}

// The real calendar, where 1900 has no 29 February, puts 1900-03-01 at 2 + 31 + 28 = 61 days, and
// six hours add 0.25. A date without a time is midnight. An impossible month or day, or text that
// is not a date, yields "0", the same text as the epoch itself.
INSTANTIATE_TEST_SUITE_P(
    Dates, AutomationDateTest,
    testing::Values(DateCase{"Midnight", "2024-05-17 00:00:00", "45429"},
                    DateCase{"Noon", "2024-05-17 12:00:00", "45429.5"},
                    DateCase{"LastSecondKeepsTenDecimals", "2024-05-31 23:59:59", "45443.9999884259"},
                    DateCase{"OneSecond", "2024-05-17 00:00:01", "45429.0000115741"},
                    DateCase{"LeapDayEvening", "2024-02-29 18:00:00", "45351.75"},
                    DateCase{"Epoch", "1899-12-30 00:00:00", "0"},
                    DateCase{"AfterTheFalseLeapDayOf1900", "1900-03-01 06:00:00", "61.25"},
                    DateCase{"DateWithoutTimeIsMidnight", "2024-05-17", "45429"},
                    DateCase{"NoSuchMonth", "2024-13-01 00:00:00", "0"},
                    DateCase{"NoSuchDay", "2023-02-29 10:00:00", "0"}, DateCase{"NotADate", "azi", "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// Values are rounded to ten decimals, so 1/3 keeps ten threes and -1e-11 becomes zero, printed "0"
// with no minus sign. A whole number loses both its trailing zeros and the point.
TEST(ShortestDecimalTest, TrailingZerosAndPointGo) {
  EXPECT_EQ(ShortestDecimal(12.0), "12");
  EXPECT_EQ(ShortestDecimal(0.25), "0.25");
  EXPECT_EQ(ShortestDecimal(-1.5), "-1.5");
  EXPECT_EQ(ShortestDecimal(1.0 / 3.0), "0.3333333333");
  EXPECT_EQ(ShortestDecimal(-0.00000000001), "0");
}

// The year comes back as its last two digits, 2024 as 24 and 2009 as 9, while day and month are
// plain numbers.
TEST(DayMonthYearTest, DayOfTheThirdPartMonthAndTwoDigitYear) {
  const DayMonthYear date = DayMonthYearOf("2024-05-31 23:59:59");
  EXPECT_EQ(date.day, 31);
  EXPECT_EQ(date.month, 5);
  EXPECT_EQ(date.year, 24);
  const DayMonthYear early = DayMonthYearOf("2009-01-02 08:00:00");
  EXPECT_EQ(early.day, 2);
  EXPECT_EQ(early.month, 1);
  EXPECT_EQ(early.year, 9);
}

// Six characters are read as DDMMYY, and the time text is appended after one space. A two-digit
// year is taken as 20YY in both cases shown, so "010100" becomes 2000-01-01.
TEST(ShortDateTest, DdMmYyBecomesADateText) {
  EXPECT_EQ(ShortDateText("170524", "23:59:59"), "2024-05-17 23:59:59");
  EXPECT_EQ(ShortDateText("010100", "00:00:00"), "2000-01-01 00:00:00");
}

using Operation = std::function<double(Server&)>;

// One report operation: run calls it on the fixture's server, sent is the whole expected call log
// in order, and result is the value run must return, 0 unless a readout gives one.
struct ReportCase {
  const char* name;
  Operation run;
  std::vector<std::string> sent;  // every call the printer saw, rendered
  double result = 0;
  friend void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }
};

class ReportTest : public testing_support::DeviceFixture, public testing::WithParamInterface<ReportCase> {
 protected:
  // Scripted answers shared by every case: the current receipt number is 42, the daily report
  // counter is 125, the cash is 315.4, the first and last Z of a day are 120 and 124, and direct
  // commands succeed with 0.
  ReportTest() {
    printer->AnswerInt("GetBonNumber", {42});
    printer->AnswerObject("GetDailyReport", {{"counter", Variant::Int(125)}});
    printer->AnswerObject("GetDailyOfficialIncomes", {{"paytype0sum", Variant::Real(315.4)}});
    printer->AnswerInt("GetFirstZ", {120});
    printer->AnswerInt("GetLastZ", {124});
    printer->AnswerInt("SendCommandDirect", {0});
  }
};

// Checks both the returned value and the full call list, so any extra Setup, read or command fails
// the case.
TEST_P(ReportTest, SendsExactlyItsCommands) {
  EXPECT_DOUBLE_EQ(GetParam().run(server), GetParam().result);
  EXPECT_EQ(printer->Calls(), GetParam().sent);
}

// With no device object, each operation must return 0 and touch the printer not at all, including
// those that read before they send.
TEST_P(ReportTest, WithoutDeviceObjectSendsNothing) {
  server.device.object = nullptr;
  EXPECT_DOUBLE_EQ(GetParam().run(server), 0);
  EXPECT_THAT(printer->Calls(), IsEmpty());
}

const char* const kMay17 = "2024-05-17 00:00:00";
const char* const kMay17Noon = "2024-05-17 12:00:00";
const char* const kMay1 = "2024-05-01 00:00:00";
const char* const kMay31End = "2024-05-31 23:59:59";

// Direct commands follow Setup(3,115200,1,1) and readouts follow Setup(3,115200,3,1000); dates go
// out as automation-date numbers or as day, month and two-digit year. ReportEJ2 first reads the
// current receipt, 42: 0 copies that one, 1 and 42 are sent as given, and 43 or a negative number
// sends nothing. Exports read the counter, 125: a start of 0 becomes 1, and an end of 0 or past
// 125 becomes 125. ExportJournal maps medium 1 to 4 and 0 to 2 and sends nothing for others. It
// treats both bounds as Z numbers unless both are DDMMYY dates.
INSTANTIATE_TEST_SUITE_P(
    Reports, ReportTest,
    testing::Values(
        ReportCase{"OperatorX", [](Server& s) { return ReportOperator(s, 0, 1); }, {"ReportOperator(0,1)"}},
        ReportCase{"OperatorZ", [](Server& s) { return ReportOperator(s, 1, 3); }, {"ReportOperator(1,3)"}},
        ReportCase{"ArticlesX", [](Server& s) { return ReportArticles(s, 0); }, {"ReportArticles(0)"}},
        ReportCase{"ArticlesZ", [](Server& s) { return ReportArticles(s, 1); }, {"ReportArticles(1)"}},
        ReportCase{
            "DailyX", [](Server& s) { return DailyReportX(s); }, {"Setup(3,115200,1,1)", "SendCommandDirect('|X')"}},
        ReportCase{"DepartmentX",
                   [](Server& s) { return DepartmentReport(s, 0); },
                   {"Setup(3,115200,1,1)", "SendCommandDirect('vX')"}},
        ReportCase{"DepartmentZ",
                   [](Server& s) { return DepartmentReport(s, 1); },
                   {"Setup(3,115200,1,1)", "SendCommandDirect('vZ')"}},
        ReportCase{"DepartmentOtherKind", [](Server& s) { return DepartmentReport(s, 2); }, {}},
        ReportCase{"FiscalByBlock",
                   [](Server& s) { return ReportFiscalByBlockEx(s, 1, 3, 9, 4); },
                   {"ReportFiscalByBlockEx(1,3,9,4)"}},
        ReportCase{"FiscalByBlockAsGiven",
                   [](Server& s) { return ReportFiscalByBlockEx(s, 0, 0, 99999, 0); },
                   {"ReportFiscalByBlockEx(0,0,99999,0)"}},
        ReportCase{"FiscalPaymentByBlock",
                   [](Server& s) { return ReportFiscalPaymentByBlock(s, 0, 1, 5); },
                   {"ReportFiscalPaymentByBlock(0,1,5)"}},
        ReportCase{"FiscalByDate",
                   [](Server& s) { return ReportFiscalByDateEx(s, 0, kMay17, kMay17Noon, 2); },
                   {"ReportFiscalByDateEx(0,45429,45429.5,2)"}},
        ReportCase{"FiscalPaymentByDate",
                   [](Server& s) { return ReportFiscalPaymentByDate(s, 1, kMay1, kMay31End); },
                   {"ReportFiscalPaymentByDate(1,45413,45443.9999884259)"}},
        ReportCase{"SpecialFiscalMemory", [](Server& s) { return PrintSpecFMreport(s); }, {"PrintSpecFMreport"}},
        ReportCase{"SpecialFiscalMemoryByDate",
                   [](Server& s) { return PrintSpecFMreportByDate(s, kMay1, kMay31End); },
                   {"PrintSpecFMreportByDate(1,5,24,31,5,24)"}},
        ReportCase{"SpecialFiscalMemoryByNumber",
                   [](Server& s) { return PrintSpecFMreportByReportNo(s, 2, 7); },
                   {"PrintSpecFMreportByReportNo(2,7)"}},
        ReportCase{"JournalByDateOverNewYear",
                   [](Server& s) { return PrintEJreportByDate(s, 4, "2023-12-31 10:00:00", "2024-01-02 08:00:00"); },
                   {"PrintEJreportByDate(4,31,12,23,2,1,24)"}},
        ReportCase{"JournalByReceipt",
                   [](Server& s) { return PrintEJreportByRecNo(s, 1, 5, 12); },
                   {"PrintEJreportByRecNo(1,5,12)"}},
        ReportCase{"JournalByZ",
                   [](Server& s) { return PrintEJreportZreportNo(s, 2, 3, 4); },
                   {"PrintEJreportZreportNo(2,3,4)"}},
        ReportCase{"JournalAll", [](Server& s) { return PrintEJReportAll(s, 1); }, {"PrintEJReportAll(1)"}},
        ReportCase{
            "CopyOfTheLastReceipt", [](Server& s) { return ReportEJ2(s, 0); }, {"GetBonNumber", "ReportEJ2(42)"}},
        ReportCase{"CopyOfTheLastReceiptByNumber",
                   [](Server& s) { return ReportEJ2(s, 42); },
                   {"GetBonNumber", "ReportEJ2(42)"}},
        ReportCase{"CopyOfReceiptOne", [](Server& s) { return ReportEJ2(s, 1); }, {"GetBonNumber", "ReportEJ2(1)"}},
        ReportCase{"CopyPastTheLastReceipt", [](Server& s) { return ReportEJ2(s, 43); }, {"GetBonNumber"}},
        ReportCase{"CopyOfANegativeNumber", [](Server& s) { return ReportEJ2(s, -1); }, {"GetBonNumber"}},
        ReportCase{"ExportWholeJournal",
                   [](Server& s) { return ExportEJreportZreportNo(s, 2, 0, 0); },
                   {"GetDailyReport", "counter", "ExportEJreportZreportNo(2,1,125)"}},
        ReportCase{"ExportPastTheLastZ",
                   [](Server& s) { return ExportEJreportZreportNo(s, 4, 3, 126); },
                   {"GetDailyReport", "counter", "ExportEJreportZreportNo(4,3,125)"}},
        ReportCase{"ExportInRange",
                   [](Server& s) { return ExportEJreportZreportNo(s, 2, 5, 125); },
                   {"GetDailyReport", "counter", "ExportEJreportZreportNo(2,5,125)"}},
        ReportCase{"ExportJournalByShortDatesToSdCard",
                   [](Server& s) { return ExportJournal(s, "E|170524|310524|1"); },
                   {"GetFirstZ(45429.9999884259)", "GetLastZ(45443)", "GetDailyReport", "counter",
                    "ExportEJreportZreportNo(4,120,124)"}},
        ReportCase{"ExportJournalByNumbersToUsbStick",
                   [](Server& s) { return ExportJournal(s, "E| 3 | 9 |0"); },
                   {"GetDailyReport", "counter", "ExportEJreportZreportNo(2,3,9)"}},
        ReportCase{"ExportJournalOneShortDateIsANumber",
                   [](Server& s) { return ExportJournal(s, "E|0|310524|0"); },
                   {"GetDailyReport", "counter", "ExportEJreportZreportNo(2,1,125)"}},
        ReportCase{"ExportJournalOtherMedium", [](Server& s) { return ExportJournal(s, "E|1|2|3"); }, {}},
        ReportCase{
            "FirstZOfADay", [](Server& s) { return GetFirstZ(s, "010124"); }, {"GetFirstZ(45292.9999884259)"}, 120},
        ReportCase{"LastZOfADay", [](Server& s) { return GetLastZ(s, "010124"); }, {"GetLastZ(45292)"}, 124},
        ReportCase{
            "DailyReportCounter", [](Server& s) { return GetDailyReport(s); }, {"GetDailyReport", "counter"}, 125},
        ReportCase{"DailyCash",
                   [](Server& s) { return GetDailyOfficialIncomes(s); },
                   {"Setup(3,115200,3,1000)", "GetDailyOfficialIncomes", "paytype0sum"},
                   315.4}),
    [](const auto& info) { return std::string(info.param.name); });

// A current receipt number of 0 means none was issued, so even a request for the last receipt
// sends no copy.
TEST_F(ReportTest, NoReceiptYetNoCopy) {
  printer->AnswerInt("GetBonNumber", {0});
  ReportEJ2(server, 0);
  EXPECT_EQ(printer->CountOf("ReportEJ2"), 0);
}

// A failed read yields 0 instead of an error, for the counter and for the daily cash alike.
TEST_F(ReportTest, ReadsThatFailGiveZero) {
  printer->Fail("GetDailyReport");
  printer->Fail("GetDailyOfficialIncomes");
  EXPECT_EQ(GetDailyReport(server), 0);
  EXPECT_EQ(GetDailyOfficialIncomes(server), 0);
}

}  // namespace
}  // namespace zorvane

namespace zorvane {
namespace {

using platform::Variant;

// Scripts one GetDailyReport answer per value, each an object whose counter field holds that
// value, used in order by successive reads.
class ZFolderNameTest : public testing_support::DeviceFixture {
 protected:
  void Counters(std::vector<long long> values) {
    std::vector<Variant> answers;
    for (long long value : values)
      answers.push_back(printer->ObjectVariant({{"counter", Variant::Int(value)}}));
    printer->Answer("GetDailyReport", answers);
  }
};

// A fiscalized printer names the folder after the next Z, so counter 12 gives Z0013, padded to
// four digits; an unfiscalized one gets proba.
TEST_F(ZFolderNameTest, NamesTheNextZPeriodOrProba) {
  server.device.fiscalized = 1;
  Counters({12});
  EXPECT_EQ(ZFolderName(server), "Z0013");
  server.device.fiscalized = 0;
  EXPECT_EQ(ZFolderName(server), "proba");
}

// Two zero counters in a row are asked again, with 500 ms slept in total, and the third answer, 4,
// gives Z0005.
TEST_F(ZFolderNameTest, CounterZeroWhileBusyIsAskedAgain) {
  server.device.fiscalized = 1;
  Counters({0, 0, 4});
  EXPECT_EQ(ZFolderName(server), "Z0005");
  EXPECT_EQ(clock.SleptMs(), 500);
}

// A printer that never made a Z report is waited for once, then named Z0001 at once
// until a Z report is made.
TEST_F(ZFolderNameTest, PrinterWithoutZReportsGetsZ0001AfterOneBoundedWait) {
  server.device.fiscalized = 1;
  Counters({0});
  EXPECT_EQ(ZFolderName(server), "Z0001");
  // The single wait costs 1750 ms on the fake clock.
  EXPECT_EQ(clock.SleptMs(), 1750);
  EXPECT_EQ(ZFolderName(server), "Z0001");
  EXPECT_EQ(clock.SleptMs(), 1750);
}

}  // namespace
}  // namespace zorvane
