// The operator's way in on Windows: a hidden log window that owns the tray icon and
// receives the menu's commands, the popup menu, and the log shown on demand. Everything
// runs on the server's thread; the window procedure only queues events, which
// NextOperatorEvent hands out one at a time.
#include "platform/operator_window.h"

#include <windows.h>
#include <richedit.h>
#include <shellapi.h>

#include <deque>

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/stop_request.h"
#include "platform/win32/operator_window_names.h"
#include "platform/win32/wide_text.h"

namespace platform {

namespace {

constexpr int kClientWidth = 640;
constexpr int kClientHeight = 480;
constexpr DWORD kLogStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr UINT kTrayId = 1;
constexpr UINT_PTR kClickTimer = 1;

struct OperatorWindow {
  HWND log = nullptr;
  HWND editor = nullptr;
  HMENU menu = nullptr;
  HICON icon = nullptr;
  std::string logFile;
  bool tray = false;
  std::wstring tip;
  UINT taskbarCreated = 0;
  std::deque<OperatorEvent> events;
  bool waiting = false;       // inside NextOperatorEvent: the server is between passes
  bool blocking = false;      // a shutdown is held back until the pass in hand ends
  bool ending = false;        // the session's end was told to the server
  bool clickPending = false;  // a left click waits to see whether a double-click follows
  DWORD doubleClickAt = 0;    // the up of a double-click opens nothing
  bool menuWanted = false;
};

OperatorWindow& Window() {
  static OperatorWindow window;
  return window;
}

void Queue(OperatorEvent::Kind kind, int id = 0) { Window().events.push_back({kind, id}); }

void TrayIcon(DWORD action) {
  OperatorWindow& w = Window();
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = w.log;
  data.uID = kTrayId;
  data.uFlags = NIF_ICON | NIF_MESSAGE;
  data.uCallbackMessage = win32::kTrayMessage;
  data.hIcon = w.icon;
  // A modify always sets the tip, so that an empty one removes it.
  if (!w.tip.empty() || action == NIM_MODIFY) {
    data.uFlags |= NIF_TIP;
    lstrcpynW(data.szTip, w.tip.c_str(), static_cast<int>(std::size(data.szTip)));
  }
  Shell_NotifyIconW(action, &data);
}

// The first icon of the program's own image, the system's default when it has none.
HICON ProgramIcon(bool small) {
  wchar_t image[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, image, MAX_PATH);
  HICON icon = nullptr;
  if (length > 0 && length < MAX_PATH) {
    ExtractIconExW(image, 0, small ? nullptr : &icon, small ? &icon : nullptr, 1);
  }
  return icon ? icon : LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
}

// The log as it is now, read shared with its writer, from the system code page it is written in.
std::wstring LogText(const std::string& file) {
  std::string bytes;
  if (!ReadWholeFile(PathOf(file), bytes)) return {};
  return win32::Wide(AnsiToUtf8(bytes));
}

void CentreOnScreen(HWND window) {
  RECT frame;
  GetWindowRect(window, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  SetWindowPos(window, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShowLog() {
  OperatorWindow& w = Window();
  SetWindowTextW(w.editor, L"");
  SetWindowTextW(w.editor, LogText(w.logFile).c_str());
  CentreOnScreen(w.log);
  ShowWindow(w.log, SW_SHOW);
  SetForegroundWindow(w.log);
  // The newest lines in view: the caret at the end of the text.
  GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, 1200};
  const auto end = static_cast<LONG>(SendMessageW(w.editor, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
  CHARRANGE caret{end, end};
  SendMessageW(w.editor, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&caret));
  SendMessageW(w.editor, EM_SCROLLCARET, 0, 0);
}

void OpenMenu() {
  OperatorWindow& w = Window();
  POINT at;
  GetCursorPos(&at);
  // Without the foreground the menu would not close when the operator clicks elsewhere.
  SetForegroundWindow(w.log);
  const int chosen = static_cast<int>(
      TrackPopupMenu(w.menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, w.log, nullptr));
  PostMessageW(w.log, WM_NULL, 0, 0);
  if (chosen != 0) Queue(OperatorEvent::Kind::Command, chosen);
}

void OnTray(UINT mouse) {
  OperatorWindow& w = Window();
  switch (mouse) {
    case WM_LBUTTONUP:
      if (GetTickCount() - w.doubleClickAt < GetDoubleClickTime()) break;  // the end of a double-click
      w.clickPending = true;
      SetTimer(w.log, kClickTimer, GetDoubleClickTime(), nullptr);
      break;
    case WM_LBUTTONDBLCLK:
      KillTimer(w.log, kClickTimer);
      w.clickPending = false;
      w.doubleClickAt = GetTickCount();
      Queue(OperatorEvent::Kind::Command, kLogEntry);
      break;
    case WM_RBUTTONUP:
      w.menuWanted = w.waiting;
      break;
    default:
      break;
  }
}

LRESULT CALLBACK LogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  OperatorWindow& w = Window();
  if (message == win32::kTrayMessage) {
    OnTray(static_cast<UINT>(lParam));
    return 0;
  }
  if (w.taskbarCreated != 0 && message == w.taskbarCreated) {  // the shell restarted: the icon is gone
    if (w.tray) TrayIcon(NIM_ADD);
    return 0;
  }
  switch (message) {
    case WM_TIMER:
      if (wParam == kClickTimer) {
        KillTimer(window, kClickTimer);
        if (w.clickPending && w.waiting) w.menuWanted = true;
        w.clickPending = false;
        return 0;
      }
      break;
    case WM_COMMAND:
      // A menu's command; the rich edit's notifications come with its window.
      if (lParam == 0) Queue(OperatorEvent::Kind::Command, LOWORD(wParam));
      return 0;
    case WM_CLOSE:
      ShowWindow(window, SW_HIDE);
      return 0;
    case WM_QUERYENDSESSION:
      // The loop ends after the pass in hand; a receipt being printed is never cut.
      RequestStop();
      if (!w.ending) Queue(OperatorEvent::Kind::EndSession);
      w.ending = true;
      if (w.waiting) return TRUE;
      w.blocking = ShutdownBlockReasonCreate(window, L"Zorvane termina bonul in lucru") != 0;
      return FALSE;
    case WM_ENDSESSION:
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void FillMenu(HMENU menu, const MenuEntry& entry) {
  const UINT state = entry.enabled ? MF_ENABLED : MF_GRAYED;
  if (entry.IsSeparator()) {
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  } else if (entry.IsSubmenu()) {
    HMENU submenu = CreatePopupMenu();
    for (const MenuEntry& inner : entry.entries) FillMenu(submenu, inner);
    AppendMenuW(menu, MF_POPUP | MF_STRING | state, reinterpret_cast<UINT_PTR>(submenu),
                win32::Wide(entry.label).c_str());
  } else {
    AppendMenuW(menu, MF_STRING | state, static_cast<UINT_PTR>(entry.id), win32::Wide(entry.label).c_str());
  }
}

void ModifyEntries(HMENU menu, int id, const std::wstring& label, bool enabled) {
  const int count = GetMenuItemCount(menu);
  for (int position = 0; position < count; ++position) {
    if (HMENU submenu = GetSubMenu(menu, position)) {
      ModifyEntries(submenu, id, label, enabled);
    } else if (GetMenuItemID(menu, position) == static_cast<UINT>(id)) {
      ModifyMenuW(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED),
                  static_cast<UINT_PTR>(id), label.c_str());
    }
  }
}

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) continue;  // the server ends by its own loop
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// The log file, the menu and the tray icon of a setup.
void TakeSetup(const OperatorWindowSetup& setup) {
  OperatorWindow& w = Window();
  w.logFile = setup.logFile;
  w.events.clear();
  if (w.menu) DestroyMenu(w.menu);
  w.menu = CreatePopupMenu();
  for (const MenuEntry& entry : setup.menu) FillMenu(w.menu, entry);
  if (w.tray && !setup.trayIcon) TrayIcon(NIM_DELETE);
  if (!w.tray && setup.trayIcon) TrayIcon(NIM_ADD);
  w.tray = setup.trayIcon;
}

}  // namespace

namespace win32 {

HMENU OperatorMenu() { return Window().menu; }

}  // namespace win32

bool OpenOperatorWindow(const OperatorWindowSetup& setup) {
  OperatorWindow& w = Window();
  if (w.log) {
    // Opened again in the same process (tests do): the new setup replaces the old one.
    TakeSetup(setup);
    return true;
  }
  if (!LoadLibraryW(L"msftedit.dll")) return false;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = LogProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hIcon = ProgramIcon(false);
  windowClass.hIconSm = ProgramIcon(true);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = win32::kLogWindowClass;
  RegisterClassExW(&windowClass);

  RECT frame{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&frame, kLogStyle, FALSE, 0);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  w.log = CreateWindowExW(0, win32::kLogWindowClass, win32::kLogWindowTitle, kLogStyle,
                          (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
                          width, height, nullptr, nullptr, instance, nullptr);
  if (!w.log) return false;
  w.editor = CreateWindowExW(WS_EX_CLIENTEDGE, MSFTEDIT_CLASS, L"",
                             WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 10, 10,
                             620, 460, w.log, nullptr, instance, nullptr);
  // A log grows past the control's default limit of 32K characters.
  SendMessageW(w.editor, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
  w.icon = ProgramIcon(true);
  w.taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
  TakeSetup(setup);
  return true;
}

OperatorEvent NextOperatorEvent(int waitMs) {
  OperatorWindow& w = Window();
  w.waiting = true;
  if (w.blocking) {
    ShutdownBlockReasonDestroy(w.log);
    w.blocking = false;
  }
  if (w.events.empty()) {
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(waitMs > 0 ? waitMs : 0), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
    Pump();
  }
  // The menu opens only between passes: a click while a pass shows a box opens nothing.
  if (w.menuWanted && w.log) {
    w.menuWanted = false;
    OpenMenu();
  }
  w.waiting = false;
  if (w.events.empty()) return {};
  const OperatorEvent event = w.events.front();
  w.events.pop_front();
  return event;
}

void ToggleLogWindow() {
  OperatorWindow& w = Window();
  if (!w.log) return;
  if (IsWindowVisible(w.log)) {
    ShowWindow(w.log, SW_HIDE);
  } else {
    ShowLog();
  }
}

bool LogWindowShown() { return Window().log && IsWindowVisible(Window().log); }

void SetMenuEntry(int id, const std::string& label, bool enabled) {
  if (!Window().menu || id == 0) return;
  ModifyEntries(Window().menu, id, win32::Wide(label), enabled);
}

void AppendMenuEntry(const MenuEntry& entry) {
  if (Window().menu) FillMenu(Window().menu, entry);
}

void SetTrayTooltip(const std::string& text) {
  OperatorWindow& w = Window();
  w.tip = win32::Wide(text);
  if (w.tray && w.log) TrayIcon(NIM_MODIFY);
}

}  // namespace platform
