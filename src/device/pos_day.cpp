#include "device/pos_day.h"

#include <sqlite3.h>

#include <cstdint>
#include <memory>

#include "device/device_clock.h"
#include "device/number_format.h"
#include "platform/files.h"

namespace zorvane {

namespace {

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// The first column of the first row, or 0 for none (an empty table, a sum of no rows).
// False when the query fails.
template <typename Value, typename Read>
bool FirstValue(sqlite3* db, const std::string& query, Read read, Value& value) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, query.c_str(), -1, &raw, nullptr) != SQLITE_OK) return false;
  Statement statement(raw);
  const int step = sqlite3_step(statement.get());
  if (step != SQLITE_ROW && step != SQLITE_DONE) return false;
  value = step == SQLITE_ROW ? read(statement.get(), 0) : Value{};
  return true;
}

bool Execute(sqlite3* db, const std::string& statement) {
  return sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The new day's id, or -1 when the day could not be closed.
std::int64_t CloseDayInDatabase(const platform::Path& path, const platform::LocalTime& now) {
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(platform::Utf8Of(path).c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  Database db(raw);
  if (opened != SQLITE_OK) return -1;

  std::int64_t id = 0;
  if (!FirstValue(db.get(), "select id from eod order by id desc limit 1;", sqlite3_column_int64, id)) return -1;
  // Kept as a double and written rounded to the cent: the sum of amounts with cents is
  // exact to far below a cent, where a single-precision total loses cents from 131072 on.
  double dayTotal = 0;
  if (!FirstValue(db.get(),
                  "select sum(valbon),sum(numerar),sum(card) from bon where eod='" + std::to_string(id) + "';",
                  sqlite3_column_double, dayTotal))
    return -1;

  const std::string closedAt = platform::FormatTime(now, "%yyyy-%mm-%dd %hh:%ii:%ss");
  if (!Execute(db.get(), "update eod set z=" + FormatDecimal(dayTotal, 2) + ", Data='" + closedAt + "' where id='" +
                             std::to_string(id) + "';"))
    return -1;
  if (!Execute(db.get(), "insert into eod (id) values('" + std::to_string(id + 1) + "');")) return -1;
  return id + 1;
}

}  // namespace

void ClosePosDay(Server& server, const std::string& databasePath) {
  const platform::Path path = platform::PathOf(server.InWorkingFolder(databasePath));
  const platform::LocalTime now = server.clock.Now();
  const std::int64_t nextDay = CloseDayInDatabase(path, now);
  if (nextDay < 0) return;
  platform::WriteWholeFile(path.parent_path() / "lastz",
                           std::to_string(LocalSeconds(now)) + "\r\n" + std::to_string(nextDay) + "\r\n");
}

}  // namespace zorvane
