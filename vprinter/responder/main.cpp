// vprinter_serial: the virtual printer's answer on the direct serial link. Serves
// one port ("COMn"; on Linux a file or link of that name in the current folder, or
// /dev/ttyS<n-1>) and answers journal reads from the printer kept in "vprinter"
// under the current folder (or --folder), reading its state anew for every command.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial_port.h"
#include "vprinter/numbers.h"
#include "vprinter/serial_responder.h"
#include "vprinter/state_file.h"

namespace {

constexpr const char* kUsage =
    "usage: vprinter_serial [--folder DIR] [--baud N] [--answers N] [--idle SECONDS] COMn\n"
    "  --answers N     end after answering N commands (default: never)\n"
    "  --idle SECONDS  end after SECONDS without a byte received (default: never)\n";

// Exit code 2 is for bad arguments, 1 for port, state or write failures, 3 for the idle limit, and
// 0 after the set number of answers.
int Usage() {
  std::cerr << kUsage;
  return 2;
}

// An answers or idleSeconds value of 0 means no limit.
struct Options {
  std::filesystem::path folder = std::filesystem::current_path() / "vprinter";
  std::int64_t baud = 115200;
  std::int64_t answers = 0;
  std::int64_t idleSeconds = 0;
  std::string port;
};

// Options come before the port as "--name value" pairs, and exactly one argument must remain
// afterwards. An unknown option or an unparsable number fails: "--baud 9600 COM3" gives baud 9600
// and port COM3, while "--speed 9600 COM3" is rejected.
bool ParseOptions(std::vector<std::string> args, Options& options) {
  while (args.size() >= 2 && args[0].rfind("--", 0) == 0) {
    const std::string& value = args[1];
    if (args[0] == "--folder") {
      options.folder = std::filesystem::path(value);
    } else if (!((args[0] == "--baud" && vprinter::ParseScaled(value, 0, options.baud)) ||
                 (args[0] == "--answers" && vprinter::ParseScaled(value, 0, options.answers)) ||
                 (args[0] == "--idle" && vprinter::ParseScaled(value, 0, options.idleSeconds)))) {
      return false;
    }
    // Drops the consumed pair, so the next option or the port is at the front.
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() != 1) return false;
  options.port = args[0];
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options)) return Usage();
  // The current folder is passed along with the port name and the baud rate.
  std::unique_ptr<platform::SerialPort> port =
      platform::OpenSerialPort(options.port, static_cast<int>(options.baud), std::filesystem::current_path().string());
  if (!port) {
    std::cerr << "vprinter_serial: cannot open " << options.port << "\n";
    return 1;
  }
  vprinter::FrameReader reader;
  std::int64_t answered = 0;
  // The idle time counts from start-up and is reset by every read that brings bytes.
  auto lastByte = std::chrono::steady_clock::now();
  for (;;) {
    // Reads all waiting bytes at once; the idle limit is checked only when nothing is waiting.
    if (const std::size_t waiting = port->BytesWaiting(); waiting > 0) {
      reader.Add(port->Read(waiting));
      lastByte = std::chrono::steady_clock::now();
    } else if (options.idleSeconds > 0 &&
               std::chrono::steady_clock::now() - lastByte >= std::chrono::seconds(options.idleSeconds)) {
      std::cerr << "vprinter_serial: nothing received for " << options.idleSeconds << " s, ending\n";
      return 3;
    }
    // Drains every complete frame already buffered before sleeping, so several commands that came
    // in one read are answered in order.
    while (std::optional<std::string> command = reader.Next()) {
      // The state is loaded afresh for each command, so changes saved between commands show in the
      // next answer. A load failure ends the program.
      vprinter::PrinterState state;
      if (!vprinter::LoadState(options.folder, state)) {
        std::cerr << "vprinter_serial: the printer's state is damaged\n";
        return 1;
      }
      const std::string answer = vprinter::SerialAnswer(state, *command);
      if (!port->Write(answer)) {
        std::cerr << "vprinter_serial: cannot write to " << options.port << "\n";
        return 1;
      }
      std::cout << "answered \"" << *command << "\" with " << answer.size() << " bytes" << std::endl;
      // The count advances only when a limit is set, and the program ends with 0 right after the
      // Nth answer.
      if (options.answers > 0 && ++answered >= options.answers) return 0;
    }
    // The 10 ms pause keeps the polling loop from spinning and sets how finely the idle limit is
    // checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}
