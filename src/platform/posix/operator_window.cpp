// The operator's window as a console on the terminal the server runs in: the menu is
// printed with the entries' numbers and the operator types a number and Enter. The
// terminal stays in its own line mode between forms, so it edits the line and hands
// over whole lines; the log "window" prints the log's last page.
#include "platform/operator_window.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/posix/console_input.h"
#include "platform/posix/terminal.h"
#include "platform/utf8.h"

namespace platform {

namespace {

constexpr std::size_t kIdWidth = 6;
constexpr std::size_t kHintColumn = 40;  // the hints line up here, after the longest usual labels
constexpr std::size_t kLongestLine = 4096;
constexpr int kUnknownRows = 24;

struct Console {
  bool open = false;
  bool inputGone = false;
  bool logShown = false;
  std::string logFile;
  std::vector<MenuEntry> menu;
  std::string line;  // typed so far, up to a line end
  std::string tooltip;
};

Console& TheConsole() {
  static Console console;
  return console;
}

using terminal::Write;

std::string PaddedTo(std::string text, std::size_t width) {
  const std::size_t count = CharacterCount(text);
  if (count < width) text.append(width - count, ' ');
  return text;
}

struct Label {
  std::string text;
  std::string hint;
};

// "Co&pie Bon\tCtrl+P": the access-key marks dropped ("&&" is a literal "&"), and the
// hint after the tab apart.
Label Readable(std::string_view label) {
  Label shown;
  std::string* into = &shown.text;
  for (std::size_t i = 0; i < label.size(); ++i) {
    const char c = label[i];
    if (c == '&') {
      if (i + 1 < label.size() && label[i + 1] == '&') into->push_back(label[++i]);
      continue;
    }
    if (c == '\t' && into == &shown.text) {
      into = &shown.hint;
      continue;
    }
    into->push_back(c == '\t' || c == '\r' || c == '\n' ? ' ' : c);
  }
  shown.text = ValidUtf8(shown.text);
  shown.hint = ValidUtf8(shown.hint);
  return shown;
}

std::string IdColumn(int id) {
  const std::string number = id == 0 ? "" : std::to_string(id);
  return std::string(kIdWidth > number.size() ? kIdWidth - number.size() : 0, ' ') + number;
}

void AppendEntry(std::string& out, const MenuEntry& entry, int depth) {
  const std::string indent(2 + 2 * static_cast<std::size_t>(depth), ' ');
  if (entry.IsSeparator()) {
    out.append(kIdWidth, ' ').append(indent).append("--------\n");
    return;
  }
  const Label label = Readable(entry.label);
  std::string line = IdColumn(entry.id) + indent + label.text;
  if (entry.IsSubmenu()) line.append(":");
  if (!label.hint.empty()) line = PaddedTo(line, kHintColumn) + "  [" + label.hint + "]";
  if (!entry.enabled) line.append("  (inactiv)");
  out.append(line).append("\n");
  for (const MenuEntry& inner : entry.entries) AppendEntry(out, inner, depth + 1);
}

std::string HelpLine() {
  return "Scrieti numarul comenzii si Enter (1 = Log, 2 = Exit); Enter singur arata din nou meniul.\n";
}

void PrintMenu() {
  std::string out = "\nZorvane - meniul operatorului\n";
  for (const MenuEntry& entry : TheConsole().menu) AppendEntry(out, entry, 0);
  Write(out + HelpLine());
}

// The entry with id anywhere in the tree: 1 when enabled, 0 when only disabled ones, -1 when none.
int EntryState(const std::vector<MenuEntry>& entries, int id) {
  int state = -1;
  for (const MenuEntry& entry : entries) {
    if (entry.id == id && entry.id != 0) {
      if (entry.enabled) return 1;
      state = 0;
    }
    const int inner = EntryState(entry.entries, id);
    if (inner == 1) return 1;
    if (inner == 0) state = 0;
  }
  return state;
}

void Relabel(std::vector<MenuEntry>& entries, int id, const std::string& label, bool enabled) {
  for (MenuEntry& entry : entries) {
    if (entry.id == id) {
      entry.label = label;
      entry.enabled = enabled;
    }
    Relabel(entry.entries, id, label, enabled);
  }
}

std::string Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// What a typed line asks for; a line that chooses nothing is answered on the terminal.
OperatorEvent Handle(const std::string& typed) {
  const std::string text = Trimmed(typed);
  if (text.empty()) {
    PrintMenu();
    return {};
  }
  const bool number = text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
  if (number) {
    const int id = std::stoi(text);
    const int state = EntryState(TheConsole().menu, id);
    if (state == 1 || (state == -1 && (id == kLogEntry || id == 2))) {
      return {OperatorEvent::Kind::Command, id};
    }
    if (state == 0) {
      Write("Comanda " + std::to_string(id) + " este inactiva acum.\n");
      return {};
    }
  }
  Write("Nu exista comanda \"" + FirstCharacters(ValidUtf8(text), 40) + "\".\n" + HelpLine());
  return {};
}

// The first whole line received, taken out of what was read.
bool TakeLine(std::string& line) {
  std::string& buffered = TheConsole().line;
  const std::size_t end = buffered.find('\n');
  if (end == std::string::npos) return false;
  line = buffered.substr(0, end);
  buffered.erase(0, end + 1);
  return true;
}

void InputHungUp() {
  TheConsole().inputGone = true;
  Write("\nConsola nu mai primeste comenzi (intrarea s-a inchis).\n");
}

// The log file's last lines, converted from the code page it is written in.
std::vector<std::string> LastLines(const std::string& file, std::size_t count) {
  std::string bytes;
  if (!ReadWholeFile(PathOf(file), bytes)) return {};
  const std::string text = AnsiToUtf8(bytes);
  std::vector<std::string> lines;
  std::size_t end = text.size();
  if (end > 0 && text[end - 1] == '\n') --end;
  while (end > 0 && lines.size() < count) {
    const std::size_t newline = text.rfind('\n', end - 1);
    const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (newline == std::string::npos) break;
    end = newline;
  }
  return {lines.rbegin(), lines.rend()};
}

void PrintLog() {
  const Console& console = TheConsole();
  const int rows = terminal::Rows();
  const std::size_t page = static_cast<std::size_t>(std::max(3, (rows > 0 ? rows : kUnknownRows) - 2));
  const std::vector<std::string> lines = LastLines(console.logFile, page);
  std::string out = "\n----- Log: " + console.logFile + " -----\n";
  if (lines.empty()) out.append("(logul este gol)\n");
  for (const std::string& line : lines) out.append(line).append("\n");
  out.append("----- sfarsitul logului; 1 si Enter il inchide -----\n");
  Write(out);
}

}  // namespace

int ConsoleInputFd() {
  const Console& console = TheConsole();
  return console.open && !console.inputGone ? STDIN_FILENO : -1;
}

bool OpenOperatorWindow(const OperatorWindowSetup& setup) {
  if (!OperatorPresent() || !setup.trayIcon) return false;
  Console& console = TheConsole();
  console.open = true;
  console.logFile = setup.logFile;
  console.menu = setup.menu;
  PrintMenu();
  return true;
}

OperatorEvent NextOperatorEvent(int waitMs) {
  Console& console = TheConsole();
  std::string line;
  if (TakeLine(line)) return Handle(line);
  if (ConsoleInputFd() < 0) {
    // Nothing to read from: the wait still takes its time, so a caller's loop never spins.
    ::poll(nullptr, 0, waitMs);
    return {};
  }
  pollfd input{STDIN_FILENO, POLLIN, 0};
  // A signal (a stop request) ends the wait: poll is never restarted.
  if (::poll(&input, 1, waitMs) <= 0) return {};
  if ((input.revents & POLLIN) == 0) {
    InputHungUp();
    return {};
  }
  char buffer[1024];
  const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return {};
  if (got <= 0) {
    InputHungUp();
    return {};
  }
  console.line.append(buffer, static_cast<std::size_t>(got));
  // A line too long for any command is answered as it stands.
  if (console.line.size() > kLongestLine && console.line.find('\n') == std::string::npos) console.line.push_back('\n');
  if (TakeLine(line)) return Handle(line);
  return {};
}

void ToggleLogWindow() {
  Console& console = TheConsole();
  if (!console.open) return;
  console.logShown = !console.logShown;
  if (console.logShown) {
    PrintLog();
  } else {
    Write("Log inchis.\n");
  }
}

bool LogWindowShown() { return TheConsole().logShown; }

void SetMenuEntry(int id, const std::string& label, bool enabled) {
  if (id != 0) Relabel(TheConsole().menu, id, label, enabled);
}

void AppendMenuEntry(const MenuEntry& entry) {
  Console& console = TheConsole();
  console.menu.push_back(entry);
  if (!console.open) return;
  std::string out = "Meniu nou:\n";
  AppendEntry(out, entry, 0);
  Write(out);
}

void SetTrayTooltip(const std::string& text) {
  Console& console = TheConsole();
  if (text == console.tooltip) return;
  console.tooltip = text;
  if (!console.open || text.empty()) return;
  std::string shown;
  for (const char c : Trimmed(text)) {
    if (c == '\r') continue;
    if (c == '\n') {
      shown.append(" - ");
    } else {
      shown.push_back(c);
    }
  }
  Write("* " + ValidUtf8(shown) + "\n");
}

}  // namespace platform
