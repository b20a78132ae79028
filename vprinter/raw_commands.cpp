/*
 * Turns one raw command text into either a read of PrinterState or a call on Printer. The queries
 * (q, 30;0, `, a, NR;S;D) build their answer from the state alone. Every other command calls a
 * Printer method, and Answered turns its error code into the answer text. Whole-text matches are
 * tried first, then matches on the fields split at ';'.
 */
#include "vprinter/raw_commands.h"

#include <vector>

#include "vprinter/clock.h"
#include "vprinter/errors.h"
#include "vprinter/numbers.h"

namespace vprinter {

namespace {

// Always returns at least one field, so f[0] and g[0] exist: "" gives one empty field, and "a;;b;"
// gives "a", "", "b", "".
std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> fields(1);
  for (char c : text) {
    if (c == ';') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// Reads a field as a whole number through ParseScaled with scale 0; a failed parse turns the
// command into kInvalidArgument.
bool Number(const std::string& text, std::int64_t& value) { return ParseScaled(text, 0, value); }

// Commands answer with their own code as text, so a command that is done answers "0".
int Answered(int code, std::string& answer) {
  answer = std::to_string(code);
  return code;
}

}  // namespace

int RunRawCommand(Printer& printer, const PrinterState& state, const std::string& command, std::string& answer) {
  answer.clear();
  const std::vector<std::string> f = Fields(command);
  if (command == "q") {
    int open = !state.open ? 0 : state.open->Fiscal() ? 1 : 2;
    answer = std::to_string(open) + ";" + std::to_string(state.counter) + ";" + std::to_string(state.receiptNumber) +
             ";" + std::to_string(state.lastZ);
    return kOk;
  }
  if (command == "30;0") {
    if (!state.open || !state.open->Fiscal()) return kNoFiscalReceipt;
    std::string due = Money(state.open->Due());
    // Left-pads with zeros to at least 10 characters: "12.50" (5 characters) becomes "0000012.50",
    // and a longer amount is kept as it is.
    answer = std::string(due.size() < 10 ? 10 - due.size() : 0, '0') + due;
    return kOk;
  }
  if (command == "`") {
    answer = state.factoryNumber + ";" + state.fiscalMemoryNumber;
    return kOk;
  }
  if (command == "a") {
    // The third field is "1" only when the tax id starts with "RO", since rfind with position 0 is
    // a prefix test.
    answer = state.taxId + ";" + state.registration + ";" + (state.taxId.rfind("RO", 0) == 0 ? "1" : "0");
    return kOk;
  }
  if (command == "NR;S;D") {
    answer = state.factoryNumber + ";" + state.fiscalMemoryNumber + ";" + std::to_string(state.lastZ) + ";" +
             LocalDayText(state.fiscalizedTime);
    return kOk;
  }
  if (command == "/") return Answered(printer.CloseNonFiscal(), answer);
  if (command == "8") return Answered(printer.PayRestAndClose(), answer);
  if (command == "|X" || command == "|Z") return Answered(printer.DailyReport(command == "|Z"), answer);
  if (command == "vX" || command == "vZ") return Answered(printer.DepartmentReport(command == "vZ"), answer);
  if (f[0] == "QR" && f.size() >= 3) {
    // The second ';' starts at or after position 3, because "QR;" fills positions 0 to 2. The data
    // is therefore everything after it and may itself contain ';': "QR;1;a;b" prints "a;b" as type
    // "QR1".
    std::string data = command.substr(command.find(';', 3) + 1);
    return Answered(printer.PrintBarcode(data, "QR" + f[1]), answer);
  }
  if (f[0] == "|J1" && f.size() >= 4 && f[1] == "N") {
    std::int64_t first = 0, last = 0;
    if (!Number(f[2], first) || !Number(f[3], last)) return Answered(kInvalidArgument, answer);
    return Answered(printer.CopyDocuments(first, last), answer);
  }
  // '0' opens a fiscal receipt and '.' a non-fiscal one. Only the operator and password fields are
  // used; a fiscal open still needs five fields and passes an empty buyer.
  if (!command.empty() && (command[0] == '0' || command[0] == '.')) {
    std::vector<std::string> g = Fields(command.substr(1));
    std::int64_t op = 0;
    bool fiscal = command[0] == '0';
    if (!Number(g[0], op) || g.size() < (fiscal ? 5u : 2u)) return Answered(kInvalidArgument, answer);
    int code =
        fiscal ? printer.OpenFiscal(static_cast<int>(op), g[1], {}) : printer.OpenNonFiscal(static_cast<int>(op), g[1]);
    return Answered(code, answer);
  }
  // The answer stays empty here, because it was cleared on entry.
  return kUnknownCommand;
}

}  // namespace vprinter
