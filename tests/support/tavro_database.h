// A Tavro point-of-sale database made by a test: the tables as Tavro keeps them, as
// far as the day closing at the Z report touches them. z has no type, so it keeps the
// number exactly as the update wrote it.
#pragma once

#include <string>
#include <vector>

struct sqlite3;

namespace testing_support {

class TavroDatabase {
 public:
  explicit TavroDatabase(const std::string& path);
  ~TavroDatabase();
  TavroDatabase(TavroDatabase&& other) noexcept;
  TavroDatabase(const TavroDatabase&) = delete;
  TavroDatabase& operator=(const TavroDatabase&) = delete;

  // A new database with the tables eod and bon.
  static TavroDatabase Create(const std::string& path);

  void Execute(const std::string& sql);  // fails the test when the statement fails
  void AddReceipt(int day, const std::string& total);
  // Every eod row as "id|z|Data", NULL written as "-".
  std::vector<std::string> Days();

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace testing_support
