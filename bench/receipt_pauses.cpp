// The fixed pauses one native receipt costs the operator loop, slept on a test clock
// in process with the virtual printer of the current folder: a loop pass that prints
// a receipt (after a first one) against a pass that finds nothing. Run it in an empty
// folder; it prints
//   pass_ms=<pauses of an empty pass>
//   receipt_ms=<pauses the receipt adds>
#include <cstdio>
#include <cstdlib>

#include "device/connection.h"
#include "operator/operator_loop.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "receipts/native_file.h"
#include "server/configuration.h"
#include "server/folder_scan.h"
#include "server/server.h"

int main() {
  const std::string folder = platform::CurrentFolderText();
  platform::WriteWholeFile(platform::PathOf(folder) / "Zorvane.ini",
                           "ServerDir=Bonuri\r\nServerFile=*.txt\r\nMsgTimeout=-1\r\nServerRaspuns=raspuns.txt\r\n");
  platform::MakeDirectory(platform::PathOf(folder) / "Bonuri");

  platform::TestClock clock;
  zorvane::OperatorInterface ui;
  zorvane::Server server(clock, ui, folder);
  zorvane::LoadConfiguration(server);
  if (!zorvane::ConnectDevice(server)) {
    std::fprintf(stderr, "no printer\n");
    return 1;
  }
  server.processors[zorvane::ScanNative] = [&server](const std::string& path) {
    zorvane::ProcessNativeFile(server, path, 0);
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
  // The first archive of a printer without Z reports waits once for its counter.
  print("first.txt");
  const std::int64_t empty = pass();
  const std::int64_t printed = print("bon.txt");
  std::printf("pass_ms=%lld\nreceipt_ms=%lld\n", static_cast<long long>(empty),
              static_cast<long long>(printed - empty));
  return 0;
}
