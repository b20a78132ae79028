// Closing the day of the Tavro point-of-sale database at the daily Z report, on a
// real SQLite database made by the test.
#include "device/pos_day.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/device_fixture.h"
#include "support/tavro_database.h"

namespace zorvane {
namespace {

using testing::ElementsAre;
using testing_support::TavroDatabase;

// The test clock's start, 2024-01-22 09:53:41, as local seconds since 1970.
constexpr const char* kNowSeconds = "1705917221";
// The same moment as kNowSeconds, in the text form a closed day's row keeps as its time.
constexpr const char* kNow = "2024-01-22 09:53:41";

// The receipts of the open day 7, as decimal texts, and the total its row must show once closed.
struct DayTotalCase {
  const char* name;
  std::vector<std::string> receipts;  // totals of the open day's receipts
  const char* z;                      // as stored by the update
  friend void PrintTo(const DayTotalCase& c, std::ostream* os) { *os << c.name; }
};

class ClosePosDayTest : public testing_support::DeviceFixture {
 protected:
  // The database sits in the fixture's test folder; lastz is expected beside it.
  std::string databasePath = folder / "baza.db";
};

class DayTotalTest : public ClosePosDayTest, public testing::WithParamInterface<DayTotalCase> {};

TEST_P(DayTotalTest, StoresTheOpenDaysTotalToTheCentAndOpensTheNextDay) {
  {
    TavroDatabase db = TavroDatabase::Create(databasePath);
    // Day 6 is already closed with its total and time; day 7 has only its id, which makes it the
    // open day ClosePosDay must close.
    db.Execute("insert into eod values(6, 12.5, '2024-01-21 22:00:00'); insert into eod (id) values(7);");
    // This receipt belongs to day 6 and must stay out of day 7's sum.
    db.AddReceipt(6, "99.99");  // a receipt of the day closed before
    for (const std::string& total : GetParam().receipts) db.AddReceipt(7, total);
  }

  ClosePosDay(server, databasePath);

  // Rows read as id|total|time with - for an empty column: day 6 unchanged, day 7 given its sum
  // and kNow, and day 8 = 7 + 1 opened empty.
  EXPECT_THAT(TavroDatabase(databasePath).Days(),
              ElementsAre("6|12.5|2024-01-21 22:00:00", std::string("7|") + GetParam().z + "|" + kNow, "8|-|-"));
  // lastz holds the closing time in seconds and the new day's id, each line ended by CR LF.
  EXPECT_EQ(folder.Read("lastz"), std::string(kNowSeconds) + "\r\n8\r\n");
}

// 150000.25 + 50000.12 must store 200000.37 and 0.10 + 0.20 + 19999999.69 must store 19999999.99,
// cent for cent; a day without receipts stores 0.0.
INSTANTIATE_TEST_SUITE_P(
    Totals, DayTotalTest,
    testing::Values(DayTotalCase{"LargeAmountKeepsItsCents", {"150000.25", "50000.12"}, "200000.37"},
                    DayTotalCase{"ManyReceipts", {"0.10", "0.20", "19999999.69"}, "19999999.99"},
                    DayTotalCase{"NoReceipts", {}, "0.0"}));

TEST_F(ClosePosDayTest, RelativePathIsTakenFromTheWorkingFolderAndLastzGoesBesideTheDatabase) {
  platform::MakeDirectory(folder.path() / "pos");
  const std::string relative = std::string("pos") + platform::PathSeparator() + "baza.db";
  {
    TavroDatabase db = TavroDatabase::Create(folder / relative);
    db.Execute("insert into eod (id) values(41);");
    db.AddReceipt(41, "10.05");
  }

  ClosePosDay(server, relative);

  EXPECT_THAT(TavroDatabase(folder / relative).Days(), ElementsAre(std::string("41|10.05|") + kNow, "42|-|-"));
  EXPECT_EQ(folder.Read(std::string("pos") + platform::PathSeparator() + "lastz"),
            std::string(kNowSeconds) + "\r\n42\r\n");
  // lastz goes beside the database and not into the working folder.
  EXPECT_FALSE(folder.Exists("lastz"));
}

TEST_F(ClosePosDayTest, DatabaseErrorsChangeNothingAndLeaveLastzAsItWas) {
  folder.Write("lastz", "1700000000\r\n5\r\n");
  // With no database file ClosePosDay creates none.
  ClosePosDay(server, databasePath);  // no database at all
  EXPECT_FALSE(folder.Exists("baza.db"));

  // Day 3 is open but the receipts table is dropped, so its sum cannot be read.
  TavroDatabase::Create(databasePath).Execute("insert into eod (id) values(3); drop table bon;");
  ClosePosDay(server, databasePath);  // the receipts table is missing
  EXPECT_THAT(TavroDatabase(databasePath).Days(), ElementsAre("3|-|-"));

  // Neither failed run rewrote lastz.
  EXPECT_EQ(folder.Read("lastz"), "1700000000\r\n5\r\n");
}

}  // namespace
}  // namespace zorvane
