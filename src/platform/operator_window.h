// The operator's way in: on Windows the hidden log window, the tray icon and its popup
// menu; on Linux a console on the terminal the server runs in, with the same menu. What
// the menu holds and what its identifiers do belong to the server; this layer shows
// the menu and the log and reports which identifier the operator chose.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct MenuEntry {
  int id = 0;                      // the command identifier; 0 for a separator or a submenu
  std::string label;               // as given: & marks the access key, \t starts the hint
  std::vector<MenuEntry> entries;  // a submenu's entries (label is then its title)
  bool enabled = true;

  bool IsSeparator() const { return id == 0 && label.empty() && entries.empty(); }
  bool IsSubmenu() const { return id == 0 && !label.empty(); }
};

inline MenuEntry MenuSeparator() { return {}; }

struct OperatorWindowSetup {
  std::string logFile;          // the file the log window shows (a snapshot each time it opens)
  bool trayIcon = true;         // false: no tray icon (Windows) and no console (Linux)
  std::vector<MenuEntry> menu;  // the popup menu's entries, in order
};

// Identifier the window reports for the log toggle (a double-click on the tray icon).
inline constexpr int kLogEntry = 1;

struct OperatorEvent {
  enum class Kind {
    None,        // nothing happened
    Command,     // the operator chose the entry id (kLogEntry also for a double-click)
    EndSession,  // Windows is shutting down or the user logs off: end like Exit
  };
  Kind kind = Kind::None;
  int id = 0;
};

// Creates the log window (hidden), the tray icon unless setup.trayIcon is false, and
// the menu. False when nothing could be made (no desktop; on Linux no terminal or no
// tray): the server then runs without an operator interface. Called once.
bool OpenOperatorWindow(const OperatorWindowSetup& setup);

// Handles what the windows or the terminal delivered, waiting up to waitMs for it, and
// returns the first event that is the server's business. Clicks on the tray icon open
// the menu here; the log window's close button hides it here.
OperatorEvent NextOperatorEvent(int waitMs);

// Shows the log window (read again from the log file, newest line in view) when it is
// hidden, hides it when it is shown.
void ToggleLogWindow();
bool LogWindowShown();

// Every entry with identifier id gets the label and the state.
void SetMenuEntry(int id, const std::string& label, bool enabled);
// Adds an entry (a submenu) at the end of the menu.
void AppendMenuEntry(const MenuEntry& entry);
// The tray icon's tooltip; empty: none.
void SetTrayTooltip(const std::string& text);

}  // namespace platform
