// The tray icon's popup menu: its entries in order, the identifiers the menu commands
// answer to, and the service submenu added at Exit with the service code.
#pragma once

#include <string>
#include <vector>

#include "platform/operator_window.h"
#include "server/server.h"

namespace zorvane {

// Identifiers of the entries the operator loop and the commands treat by name.
inline constexpr int kMenuLog = 1;
inline constexpr int kMenuExit = 2;
inline constexpr int kMenuCopyLast = 101;
inline constexpr int kMenuCopyRange = 102;
inline constexpr int kMenuExportProgram = 2050;

// The journal export program offered in the menu when its file is there.
inline constexpr const char* kExportProgram = "DudivEdUV";

// What the menu shows beside its fixed entries, decided once at start-up.
struct TrayMenuOptions {
  bool exportProgram = false;  // "DudivEdUV.exe" in the working folder, larger than 1 byte
  bool clientReport = false;   // CLIENTREPORT
};

TrayMenuOptions TrayMenuOptionsOf(const Server& server);

// The popup menu's entries in order; the copy entries as the start-up shows them before
// they are relabelled.
std::vector<platform::MenuEntry> TrayMenu(const TrayMenuOptions& options);

// "Ser&vice\tV", appended at the end of the menu once the service code was typed.
platform::MenuEntry ServiceMenu();

// The eight-character code that adds the service submenu: derived from the installation
// identifier (message_boxes.h), so it differs between installations and is never shown.
std::string ServiceMenuCode(const Server& server);

}  // namespace zorvane
