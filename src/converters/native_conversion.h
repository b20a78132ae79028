// What every converter makes of a foreign file: the lines of one native receipt file,
// separate native command files (cash in and out, reports) and, for the log, the input
// lines that gave nothing.
#pragma once

#include <string>
#include <vector>

namespace zorvane {

// A separate native command file and the line it holds.
struct CommandFile {
  enum Kind { Cash, Report } kind = Report;
  std::string line;  // "+|<amount>", "-|<amount>", "Z" or "X"
};

struct NativeConversion {
  std::vector<std::string> receipt;  // native receipt lines, a closing "P|0|0" included
  std::vector<CommandFile> commands;
  std::vector<std::string> dropped;  // for the log: input lines that gave nothing, and why
  // True when the receipt holds something besides a closing "P|0|0" (a file holding
  // only that line is refused by the native processor).
  bool HasReceipt() const { return !receipt.empty() && !(receipt.size() == 1 && receipt[0] == "P|0|0"); }
};

}  // namespace zorvane
