// SaveJournalDocument: one document of the electronic journal read over the direct
// serial link and kept as a text file.
#include <optional>

#include "device/connection.h"
#include "device/journal_answer.h"
#include "device/reports.h"
#include "device/serial_link.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "server/text.h"

namespace zorvane {

namespace {

// Both waits on the file end after about 10 seconds, with a log line: a file that
// another program keeps open, or a folder that cannot be written, must not hold the
// server for ever.
constexpr int kReleaseWaitMs = 10000;
constexpr int kOpenAttempts = 40;

std::string JournalReadCommand(int number) {
  const std::string padded = ZeroPadded(number, 6);
  return "|J0;N;" + padded + ";" + padded + ";";
}

std::optional<std::string> ReadJournalAnswer(Server& server, const std::string& command) {
  CloseSerialLink(server);
  OpenSerialLink(server);
  std::optional<std::string> answer = SendSerialCommand(server, command);
  while (answer && answer->empty()) {
    server.clock.SleepMs(2);
    answer = SendSerialCommand(server, command);
  }
  CloseSerialLink(server);
  return answer;
}

// The old file goes once its writer has let it go (a reader such as the point-of-sale
// program may be looking at it).
void RemoveOldFile(Server& server, const platform::Path& file, const std::string& path) {
  const std::int64_t start = server.clock.MonotonicMs();
  while (platform::FileExists(file) && !platform::IsReleasedByWriter(file)) {
    if (server.clock.MonotonicMs() - start >= kReleaseWaitMs) {
      server.log.WriteLog("Fisierul " + path + " este folosit de alt program; il inlocuim oricum.");
      break;
    }
    server.clock.SleepMs(2);
  }
  platform::ForceDelete(file);
}

}  // namespace

int SaveJournalDocument(Server& server, int k, const std::string& path) {
  if (!server.device.object || server.settings.JURNAL <= 0) return 0;
  const int last = ReceiptCounter(server);
  const int number = k > 0 && k <= last ? k : last;
  const std::optional<std::string> answer = ReadJournalAnswer(server, JournalReadCommand(number));
  if (!answer) return 0;
  const std::string text = DecodeJournalAnswer(*answer);

  const platform::Path file = platform::PathOf(path);
  RemoveOldFile(server, file, path);
  const std::string bytes = platform::Utf8ToAnsi(text) + "\r\n";
  for (int attempt = 1; !platform::WriteWholeFile(file, bytes); ++attempt) {
    if (attempt == kOpenAttempts) {
      server.log.WriteLog("Documentul din jurnal nu a putut fi scris in " + path);
      break;
    }
    server.clock.SleepMs(250);
  }
  return 0;
}

}  // namespace zorvane
