// "G|<answer file>|<key>|<key>...": one line a key with what the printer says about
// it, written for the point-of-sale program that asked.
#include "receipts/command_files.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "device/connection.h"
#include "device/number_format.h"
#include "device/receipt_operations.h"
#include "device/refusals.h"
#include "device/reports.h"
#include "device/status.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "server/text.h"

namespace zorvane {

namespace {

// A writer that never lets go must not stop the server: after this long the answer is
// written anyway (the asker's own file may then refuse it).
constexpr std::int64_t kFreeWaitMs = 10000;

// Field n (from 1) of a raw printer answer, trimmed; empty when the answer has fewer.
std::string RawField(Server& server, const std::string& command, std::size_t n) {
  const std::vector<std::string> fields = Split(SendCommandDirectText(server, command), ';');
  return n <= fields.size() ? Trim(fields[n - 1]) : std::string();
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Days as yyyymmdd numbers, so that earlier days are smaller.
int DayNumber(int year, int month, int day) { return year * 10000 + month * 100 + day; }

// "Zddmmyy": the first and last Z report of that day, asked only for a day before today
// when today is after the day the printer gives in field 4 of "NR;S;D" (ddmmyyyy).
bool DayZReports(Server& server, const std::string& key, std::string& value) {
  if (key.size() != 7 || key[0] != 'Z' || !AllDigits(key.substr(1))) return false;
  const std::string ddmmyy = key.substr(1);
  const int day = DayNumber(2000 + IntegerValue(ddmmyy.substr(4, 2)), IntegerValue(ddmmyy.substr(2, 2)),
                            IntegerValue(ddmmyy.substr(0, 2)));
  const platform::LocalTime now = server.clock.Now();
  const int today = DayNumber(now.year, now.month, now.day);
  if (day >= today) return false;
  const std::string since = RawField(server, "NR;S;D", 4);
  if (since.size() != 8 || !AllDigits(since)) return false;
  const int sinceDay =
      DayNumber(IntegerValue(since.substr(4, 4)), IntegerValue(since.substr(2, 2)), IntegerValue(since.substr(0, 2)));
  if (today <= sinceDay) return false;
  const int first = GetFirstZ(server, ddmmyy);
  const int last = GetLastZ(server, ddmmyy);
  value = std::to_string(first) + "-" + std::to_string(last);
  return true;
}

// The line of one key (trimmed, upper-cased); false for a key that writes nothing.
bool KeyValue(Server& server, const std::string& key, std::string& value) {
  if (key == "ERR") {
    value = RefusalText(server, server.lastErrorCode);
  } else if (key == "STA") {
    // The decoded status ends with its own line break; the answer adds one per key.
    value = StatusText(StatusFlags(StatusBytes(server)));
    if (value.size() >= 2 && value.compare(value.size() - 2, 2, "\r\n") == 0) value.resize(value.size() - 2);
  } else if (key == "RCP") {
    value = std::to_string(ReceiptCounter(server));
  } else if (key == "Z") {
    value = ZFolderName(server);
  } else if (key == "BON") {
    value = std::to_string(GetBonNumber(server));
  } else if (key == "LIB") {
    value = LibraryVersion(server);
  } else if (key == "FNR") {
    value = GetFactoryNumber(server);
  } else if (key == "SIN") {
    value = FormatDecimal(GetDailyOfficialIncomes(server), 2);
  } else if (key == "SER") {
    value = SendCommandDirectText(server, "`");
  } else if (key == "CUI") {
    value = RawField(server, "a", 1);
  } else if (key == "NUI") {
    value = RawField(server, "a", 2);
  } else if (key == "TVA") {
    value = RawField(server, "a", 3);
  } else {
    return DayZReports(server, key, value);
  }
  return true;
}

// The asker may still hold an earlier answer open: wait until it can be renamed onto
// itself or is gone.
void WaitUntilFree(Server& server, const std::string& answerFile) {
  const platform::Path path = platform::PathOf(answerFile);
  const std::int64_t start = server.clock.MonotonicMs();
  while (platform::FileExists(path) && !platform::IsReleasedByWriter(path)) {
    if (server.clock.MonotonicMs() - start >= kFreeWaitMs) {
      server.log.WriteLog("Fisierul " + answerFile + " este tinut deschis de alt program; raspunsul se scrie oricum");
      return;
    }
    server.clock.SleepMs(2);
  }
}

}  // namespace

// The request file itself is the caller's to delete.
void AnswerInformationRequest(Server& server, const std::string& /*path*/, const std::string& line) {
  const std::vector<std::string> fields = Split(line, '|');
  std::string answerFile = fields.size() >= 2 ? platform::NativeSeparators(Trim(fields[1])) : std::string();
  if (answerFile.empty())
    answerFile = "Status" + platform::FormatTime(server.clock.Now(), "%yyyy%mm%dd%hh%ii%ss") + ".txt";
  answerFile = server.InWorkingFolder(answerFile);

  WaitUntilFree(server, answerFile);
  if (fields.size() < 2) return;

  std::string answer;
  for (std::size_t i = 2; i < fields.size(); ++i) {
    std::string value;
    if (KeyValue(server, Upper(Trim(fields[i])), value)) answer += value + "\r\n";
  }
  // Texts are UTF-8 already; the whole answer goes in one write.
  platform::WriteWholeFile(platform::PathOf(answerFile), answer);
}

}  // namespace zorvane
