/*
 * Keeps one SQLite connection open for the object's lifetime. Create makes the eod and bon tables
 * and AddReceipt inserts into bon, both through Execute, which turns a failed statement into a
 * non-fatal test failure naming the SQL. Days reads eod back as text rows that a test can compare.
 */
#include "support/tavro_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testing_support {

TavroDatabase::TavroDatabase(const std::string& path) { sqlite3_open(path.c_str(), &db_); }

TavroDatabase::~TavroDatabase() { sqlite3_close(db_); }

// The moved-from object keeps a null handle, so only the new owner closes the connection.
TavroDatabase::TavroDatabase(TavroDatabase&& other) noexcept : db_(other.db_) { other.db_ = nullptr; }

TavroDatabase TavroDatabase::Create(const std::string& path) {
  TavroDatabase db(path);
  db.Execute(
      "create table eod (id integer, z, Data text);"
      "create table bon (eod text, valbon real, numerar real, card real);");
  return db;
}

void TavroDatabase::Execute(const std::string& sql) {
  EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

void TavroDatabase::AddReceipt(int day, const std::string& total) {
  // The day is inserted quoted, as text, and the total as written: AddReceipt(3, "12.50") runs
  // insert into bon values('3',12.50,0,0);.
  Execute("insert into bon values('" + std::to_string(day) + "'," + total + ",0,0);");
}

std::vector<std::string> TavroDatabase::Days() {
  std::vector<std::string> rows;
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db_, "select id, z, Data from eod order by id;", -1, &statement, nullptr);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    std::string row;
    for (int column = 0; column < 3; ++column) {
      // A NULL column gives a null pointer here, so a row with id 1, z NULL and Data x reads
      // 1|-|x.
      const unsigned char* text = sqlite3_column_text(statement, column);
      if (column > 0) row += '|';
      row += text ? reinterpret_cast<const char*>(text) : "-";
    }
    rows.push_back(row);
  }
  sqlite3_finalize(statement);
  return rows;
}

}  // namespace testing_support
