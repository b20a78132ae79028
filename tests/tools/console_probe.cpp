// The operator console on its own, for tests through a real terminal:
// console_probe <log file>. Prints "ales <id>" for every command chosen; 1 toggles the
// log, 2 ends (exit code 0), 1050 asks for a text, 1060 renames entry 1010. A stop
// request ends it with 4; after a minute it gives up with 5. It prints "sfarsit <code>"
// last, since tmux does not always learn the exit code of a program that ends at once.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/operator_window.h"
#include "platform/process.h"
#include "platform/stop_request.h"

#if __has_include(<pty.h>)
namespace {

int Ended(int code) {
  std::printf("sfarsit %d\n", code);
  std::fflush(stdout);
  return code;
}

}  // namespace
#endif

int main(int argc, char** argv) {
#if __has_include(<pty.h>)
  const auto parameters = platform::ProgramParameters(argc, argv);
  platform::WatchStopRequests();
  const std::vector<platform::MenuEntry> menu = {
      {1, "&Log"},
      {2, "E&xit"},
      platform::MenuSeparator(),
      {0, "&Rapoarte", {{1010, "Raport Citire &X"}, {1020, "Co&pie Bon\tP"}, {1030, "Raport &Z", {}, false}}},
      {1050, "&Interval..."},
      {1060, "Rede&numeste"}};
  if (!platform::OpenOperatorWindow({parameters.empty() ? "" : parameters[0], true, menu})) {
    std::printf("fara consola\n");
    return 3;
  }
  platform::Clock& clock = platform::SystemClock();
  const auto end = clock.MonotonicMs() + 60000;
  while (!platform::StopRequested() && clock.MonotonicMs() < end) {
    const platform::OperatorEvent event = platform::NextOperatorEvent(200);
    if (event.kind != platform::OperatorEvent::Kind::Command) continue;
    std::printf("ales %d\n", event.id);
    std::fflush(stdout);
    if (event.id == platform::kLogEntry) {
      platform::ToggleLogWindow();
    } else if (event.id == 2) {
      return Ended(0);
    } else if (event.id == 1050) {
      const std::string text = platform::AskText("Raport Z", "Intervalul:", "115-125");
      std::printf("text <%s>\n", text.c_str());
      std::fflush(stdout);
    } else if (event.id == 1060) {
      platform::SetMenuEntry(1010, "Raport &Nou", true);
    }
  }
  return Ended(platform::StopRequested() ? 4 : 5);
#else
  // Windows has no console menu to probe.
  (void)argc;
  (void)argv;
  return 3;
#endif
}
