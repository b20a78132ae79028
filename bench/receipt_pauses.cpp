// The fixed pauses one native receipt costs the operator loop, slept on a test clock
// in process with the virtual printer of the current folder: a loop pass that prints
// a receipt (after a first one) against a pass that finds nothing, and the pauses from
// the start of a pass until the printer opens a receipt dropped before it, native or
// fixed-position into FprWin (converted in one pass, printed in the next). Run it in an
// empty folder; it prints
//   pass_ms=<pauses of an empty pass>
//   receipt_ms=<pauses the receipt adds>
//   native_open_ms=<pauses before the printer opens a native receipt>
//   fprwin_open_ms=<pauses before the printer opens a FprWin receipt>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "converters/fixed_position.h"
#include "device/connection.h"
#include "operator/operator_loop.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "receipts/native_file.h"
#include "server/configuration.h"
#include "server/folder_scan.h"
#include "server/server.h"

namespace {

// A test clock that notes how long was slept when the printer first showed a receipt
// open (or one more document closed) since watching began: the printer's state is
// looked at before every pause.
class OpenWatchingClock : public platform::TestClock {
 public:
  explicit OpenWatchingClock(platform::Path state) : state_(std::move(state)) {}

  void Watch() {
    documents_ = Documents(State());
    openedAt_ = -1;
    watching_ = true;
  }
  // After the pauses: the receipt may have opened after the last one.
  std::int64_t OpenedAt() {
    Look();
    watching_ = false;
    return openedAt_;
  }
  void SleepMs(int milliseconds) override {
    Look();
    TestClock::SleepMs(milliseconds);
  }

 private:
  static int Documents(const std::string& state) {
    int count = 0;
    for (std::size_t at = state.find("doc\t"); at != std::string::npos; at = state.find("\ndoc\t", at + 1)) ++count;
    return count;
  }
  std::string State() const {
    std::string text;
    platform::ReadWholeFile(state_, text);
    return text;
  }
  void Look() {
    if (!watching_ || openedAt_ >= 0) return;
    const std::string state = State();
    if (state.find("\nopen\t") != std::string::npos || Documents(state) > documents_) openedAt_ = SleptMs();
  }

  platform::Path state_;
  int documents_ = 0;
  std::int64_t openedAt_ = -1;
  bool watching_ = false;
};

}  // namespace

int main() {
  const std::string folder = platform::CurrentFolderText();
  platform::WriteWholeFile(platform::PathOf(folder) / "Zorvane.ini",
                           "ServerDir=Bonuri\r\nServerFile=*.txt,*.inp\r\nFprwin=FprWin\r\nFprwinFile=\r\n"
                           "MsgTimeout=-1\r\nServerRaspuns=raspuns.txt\r\n");
  platform::MakeDirectory(platform::PathOf(folder) / "Bonuri");
  platform::MakeDirectory(platform::PathOf(folder) / "FprWin");

  OpenWatchingClock clock(platform::PathOf(folder) / "vprinter" / "state.txt");
  zorvane::OperatorInterface ui;
  zorvane::Server server(clock, ui, folder);
  // Every pass lists its folders: a file written here is taken by the next pass
  // whenever the system would tell of it.
  server.folderWatches.notifications = false;
  zorvane::LoadConfiguration(server);
  if (!zorvane::ConnectDevice(server)) {
    std::fprintf(stderr, "no printer\n");
    return 1;
  }
  server.processors[zorvane::ScanNative] = [&server](const std::string& path) {
    zorvane::ProcessNativeFile(server, path, 0);
  };
  server.processors[zorvane::ScanFprWin] = [&server](const std::string& path) {
    zorvane::ConvertFixedFile(server, path, 5);
  };
  zorvane::OperatorLoop loop;
  zorvane::StartOperatorLoop(server, loop);

  auto pass = [&] {
    const std::int64_t before = clock.SleptMs();
    zorvane::OperatorLoopPass(server, loop);
    return clock.SleptMs() - before;
  };
  auto print = [&](const char* name) {
    const platform::Path receipt = platform::PathOf(folder) / "Bonuri" / name;
    platform::WriteWholeFile(receipt,
                             "V|Paine alba|1|2.50|2|0|0|0\r\nV|Apa minerala 2L|2|4,20|1|-10|0|0\r\nP|0|10\r\n");
    const std::int64_t slept = pass();
    if (platform::FileExists(receipt)) {
      std::fprintf(stderr, "%s was not printed\n", name);
      std::exit(1);
    }
    return slept;
  };
  // The pauses from the start of the pass after the drop until the printer opens it.
  auto opened = [&](const platform::Path& file, const std::string& content) {
    platform::WriteWholeFile(file, content);
    const std::int64_t start = clock.SleptMs();
    clock.Watch();
    for (int passes = 0; passes < 5; ++passes) {
      pass();
      const std::int64_t at = clock.OpenedAt();
      if (at >= 0) {
        pass();  // what is left of it
        return at - start;
      }
      clock.Watch();
    }
    std::fprintf(stderr, "%s was not printed\n", platform::Utf8Of(file).c_str());
    std::exit(1);
  };
  // The first archive of a printer without Z reports waits once for its counter.
  print("first.txt");
  const std::int64_t empty = pass();
  const std::int64_t printed = print("bon.txt");
  const std::int64_t nativeOpen =
      opened(platform::PathOf(folder) / "Bonuri" / "deschis.txt", "V|Paine alba|1|2.50|2|0|0|0\r\nP|0|10\r\n");
  const std::int64_t fprwinOpen = opened(platform::PathOf(folder) / "FprWin" / "bon.inp",
                                         "ZEKA\r\n*Paine alba 00000250200000200011 \r\nR 0          00000000\r\n");
  std::printf("pass_ms=%lld\nreceipt_ms=%lld\nnative_open_ms=%lld\nfprwin_open_ms=%lld\n",
              static_cast<long long>(empty), static_cast<long long>(printed - empty),
              static_cast<long long>(nativeOpen), static_cast<long long>(fprwinOpen));
  return 0;
}
