// The log window of a running server, driven the way its operator would: the menu's
// commands and the tray icon's clicks arrive as the messages the shell would post.
#include <windows.h>

#include "platform/box_driver.h"
#include "platform/win32/operator_window_names.h"

namespace platform {

namespace win32 {

// FindWindowEx compares the titles the system keeps: unlike GetWindowText it sends no
// message, which the window's own thread may be too busy to answer.
HWND FindLogWindow() {
  HWND other = nullptr;
  for (HWND window = nullptr; (window = FindWindowExW(nullptr, window, kLogWindowClass, kLogWindowTitle));) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) return window;
    if (!other) other = window;
  }
  return other;
}

}  // namespace win32

bool PostMenuCommand(int id) {
  HWND log = win32::FindLogWindow();
  return log && PostMessageW(log, WM_COMMAND, MAKEWPARAM(id, 0), 0) != 0;
}

bool ClickTrayIcon(bool doubleClick) {
  HWND log = win32::FindLogWindow();
  return log && PostMessageW(log, win32::kTrayMessage, 1, doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONUP) != 0;
}

bool LogWindowVisible() {
  HWND log = win32::FindLogWindow();
  return log && IsWindowVisible(log);
}

bool CloseLogWindow() {
  HWND log = win32::FindLogWindow();
  return log && PostMessageW(log, WM_CLOSE, 0, 0) != 0;
}

}  // namespace platform
