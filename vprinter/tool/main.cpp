// vprinter: shows, resets and breaks the virtual fiscal printer kept in a folder
// ("vprinter" under the current folder unless --folder names another).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "vprinter/clock.h"
#include "vprinter/faults.h"
#include "vprinter/journal_format.h"
#include "vprinter/numbers.h"
#include "vprinter/state_file.h"

namespace {

using namespace vprinter;

// Printed by Usage for any command line that is not accepted.
constexpr const char* kUsage =
    "usage: vprinter [--folder DIR] [--output FILE] COMMAND\n"
    "  show                                 the printer's state\n"
    "  journal [--json]                     the electronic journal as text or JSON\n"
    "  reset [--not-fiscalized] [--counter N] [--receipt-number N] [--z N] [--clock-offset SECONDS]\n"
    "                                       a fresh printer (faults stay)\n"
    "  clock SECONDS                        set the printer clock to the computer clock + SECONDS\n"
    "  fault offline | paper-out            the printer stops answering / runs out of paper\n"
    "  fault power-cut-after N              N more calls work, the next finds the power cut\n"
    "  fault error MEMBER CODE N            the N-th call of MEMBER from now fails with CODE\n"
    "  fault delay MS                       every call takes MS milliseconds longer\n"
    "  fault clear [KIND]                   removes every fault, or those of one kind\n";

// Exit code 2 marks a usage error, distinct from the 1 that Fail returns when a command fails.
int Usage() {
  std::cerr << kUsage;
  return 2;
}

// Set while the output goes to a file (--output): a caller that reads only the file
// learns why the command failed.
bool outputToFile = false;

// While --output is in effect, std::cout goes to the file, so the message lands both in the error
// stream and in the file.
int Fail(const std::string& message) {
  std::cerr << "vprinter: " << message << "\n";
  if (outputToFile) std::cout << "vprinter: " << message << "\n";
  return 1;
}

// Every numeric argument goes through ParseScaled with 0 as its second argument. A false return
// makes the caller print usage.
bool Number(const std::string& text, std::int64_t& value) { return ParseScaled(text, 0, value); }

// Both files must load. The clock shown is the computer clock plus the stored offset.
int Show(const std::filesystem::path& folder) {
  PrinterState state;
  Faults faults;
  if (!LoadState(folder, state)) return Fail("the printer's state is damaged");
  if (!LoadFaults(folder, faults)) return Fail("the faults file is damaged");
  std::cout << StateText(state, faults, ComputerNow() + state.clockOffset);
  return 0;
}

int ShowJournal(const std::filesystem::path& folder, const std::vector<std::string>& args) {
  PrinterState state;
  if (!LoadState(folder, state)) return Fail("the printer's state is damaged");
  // The only accepted argument is a single --json; anything else prints usage.
  bool json = args.size() == 1 && args[0] == "--json";
  if (!args.empty() && !json) return Usage();
  std::cout << (json ? JournalJson(state) : JournalText(state));
  return 0;
}

// Starts from a default PrinterState instead of the stored one, so the journal, registers and
// fiscal memory are dropped, and the faults file is not touched. Example: reset --counter 5 --z 3
// gives counter 5 and lastZ 3; a repeated option keeps its last value.
int Reset(const std::filesystem::path& folder, const std::vector<std::string>& args) {
  PrinterState state;
  state.fiscalizedTime = ComputerNow();
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--not-fiscalized") {
      state.fiscalized = false;
      continue;
    }
    std::int64_t value = 0;
    // Every option except --not-fiscalized needs a number right after it, and the ++i below skips
    // that number.
    if (i + 1 >= args.size() || !Number(args[i + 1], value)) return Usage();
    if (args[i] == "--counter") {
      state.counter = value;
    } else if (args[i] == "--receipt-number") {
      state.receiptNumber = value;
    } else if (args[i] == "--z") {
      state.lastZ = value;
    } else if (args[i] == "--clock-offset") {
      state.clockOffset = value;
    } else {
      return Usage();
    }
    ++i;
  }
  if (!SaveState(folder, state)) return Fail("cannot write the printer's state");
  return 0;
}

int SetClock(const std::filesystem::path& folder, const std::vector<std::string>& args) {
  std::int64_t offset = 0;
  // The stored state is loaded so only the offset changes. A damaged state is reported rather than
  // overwritten.
  if (args.size() != 1 || !Number(args[0], offset)) return Usage();
  PrinterState state;
  if (!LoadState(folder, state)) return Fail("the printer's state is damaged");
  state.clockOffset = offset;
  if (!SaveState(folder, state)) return Fail("cannot write the printer's state");
  return 0;
}

int Fault(const std::filesystem::path& folder, const std::vector<std::string>& args) {
  Faults faults;
  // A missing or damaged faults file starts from no faults, so a fault command writes a fresh file
  // over it.
  if (!LoadFaults(folder, faults)) faults = Faults();
  if (args.empty()) return Usage();
  const std::string& kind = args[0];
  std::int64_t a = 0, b = 0;
  // The loaded faults are saved back, so each command changes one kind of fault and keeps the
  // others.
  if (kind == "offline" && args.size() == 1) {
    faults.offline = true;
  } else if (kind == "paper-out" && args.size() == 1) {
    faults.paperOut = true;
  } else if (kind == "power-cut-after" && args.size() == 2 && Number(args[1], a) && a >= 0) {
    faults.powerCutAfter = static_cast<int>(a);
  } else if (kind == "error" && args.size() == 4 && Number(args[2], a) && Number(args[3], b) && b >= 1) {
    faults.errors.push_back({args[1], static_cast<int>(a), static_cast<int>(b)});
  } else if (kind == "delay" && args.size() == 2 && Number(args[1], a) && a >= 0) {
    faults.delayMs = static_cast<int>(a);
  } else if (kind == "clear" && args.size() <= 2) {
    // With no kind, every fault is cleared. An unknown kind prints usage and saves nothing.
    std::string which = args.size() == 2 ? args[1] : "";
    if (which.empty()) {
      faults = Faults();
    } else if (which == "offline") {
      faults.offline = false;
    } else if (which == "paper-out") {
      faults.paperOut = false;
    } else if (which == "power-cut-after") {
      faults.powerCutAfter = -1;
    } else if (which == "error") {
      faults.errors.clear();
    } else if (which == "delay") {
      faults.delayMs = 0;
    } else {
      return Usage();
    }
  } else {
    return Usage();
  }
  if (!SaveFaults(folder, faults)) return Fail("cannot write the faults file");
  return 0;
}

int Run(const std::filesystem::path& folder, std::vector<std::string> args) {
  if (args.empty()) return Usage();
  std::string command = args[0];
  args.erase(args.begin());
  // show takes no arguments; each other command checks its own arguments.
  if (command == "show" && args.empty()) return Show(folder);
  if (command == "journal") return ShowJournal(folder, args);
  if (command == "reset") return Reset(folder, args);
  if (command == "clock") return SetClock(folder, args);
  if (command == "fault") return Fault(folder, args);
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::filesystem::path folder = std::filesystem::current_path() / "vprinter";
  std::ofstream output;
  std::streambuf* console = std::cout.rdbuf();
  // Leading --folder and --output pairs are taken in any order, and a later --folder replaces an
  // earlier one. The first other word starts the command.
  while (args.size() >= 2 && (args[0] == "--folder" || args[0] == "--output")) {
    if (args[0] == "--folder") {
      folder = std::filesystem::path(args[1]);
    } else {
      output.open(std::filesystem::path(args[1]), std::ios::binary | std::ios::trunc);
      if (!output) return Fail("cannot write " + args[1]);
      // Only the buffer of std::cout is swapped, so every command writes through std::cout
      // unchanged.
      std::cout.rdbuf(output.rdbuf());
      outputToFile = true;
    }
    args.erase(args.begin(), args.begin() + 2);
  }
  int result = Run(folder, args);
  std::cout.flush();
  // The console buffer is put back before output is destroyed at the end of main, so std::cout
  // never keeps a buffer that no longer exists.
  std::cout.rdbuf(console);
  return result;
}
