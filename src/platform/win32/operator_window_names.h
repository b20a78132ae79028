// What the log window and its drivers (box_driver.h) share: how another program finds
// the window and which message the tray icon sends it. Only the win32 side includes it.
#pragma once

#include <windows.h>

namespace platform::win32 {

inline constexpr wchar_t kLogWindowClass[] = L"ZorvaneLog";
// The no-break space keeps the title apart from any other program's "Log" window.
inline constexpr wchar_t kLogWindowTitle[] = L"Log\u00a0";
// The tray icon's callback message; lParam holds the mouse message.
inline constexpr UINT kTrayMessage = WM_APP + 1;

// The log window of this process if it has one, else the first of another process.
HWND FindLogWindow();
// The popup menu of this process (tests read it back).
HMENU OperatorMenu();

}  // namespace platform::win32
