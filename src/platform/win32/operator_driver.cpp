// The log window of a running server, driven the way its operator would: the menu's
// commands and the tray icon's clicks arrive as the messages the shell would post.
#include <windows.h>

#include "platform/box_driver.h"
#include "platform/win32/operator_window_names.h"

namespace platform {

namespace win32 {

namespace {

struct LogSearch {
  DWORD process;
  HWND own = nullptr;
  HWND other = nullptr;
};

BOOL CALLBACK MatchLogWindow(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<LogSearch*>(lParam);
  wchar_t name[32];
  if (!GetClassNameW(window, name, 32) || lstrcmpW(name, kLogWindowClass) != 0) return TRUE;
  wchar_t title[16];
  if (!GetWindowTextW(window, title, 16) || lstrcmpW(title, kLogWindowTitle) != 0) return TRUE;
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == search->process) {
    search->own = window;
    return FALSE;
  }
  if (!search->other) search->other = window;
  return TRUE;
}

}  // namespace

HWND FindLogWindow() {
  LogSearch search{GetCurrentProcessId()};
  EnumWindows(MatchLogWindow, reinterpret_cast<LPARAM>(&search));
  return search.own ? search.own : search.other;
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
