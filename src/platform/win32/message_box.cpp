// The operator's boxes as real windows: the self-closing message box with its countdown
// bar, its retry variant, and the password dialog. Each runs its own message loop on the
// caller's thread, so the server waits while one is open.
#include "platform/message_box.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <mutex>

#include "platform/box_driver.h"
#include "platform/stop_request.h"
#include "platform/win32/wide_text.h"

namespace platform {

namespace {

constexpr wchar_t kBoxClass[] = L"ZorvaneBox";
constexpr int kFirstButton = 1;
constexpr int kSecondButton = 2;
constexpr int kField = 3;
constexpr DWORD kFrameStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// What happened to a box, written by its window procedure and read by its loop.
struct BoxState {
  int pressed = 0;  // id of the button pressed, 0 while none
  bool closed = false;
};

LRESULT CALLBACK BoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* state = reinterpret_cast<BoxState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (state) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED &&
        (LOWORD(wParam) == kFirstButton || LOWORD(wParam) == kSecondButton)) {
      state->pressed = LOWORD(wParam);
      return 0;
    }
    if (message == WM_CLOSE) {  // the loop reads the box, then destroys it
      state->closed = true;
      return 0;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = BoxProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kBoxClass;
    RegisterClassExW(&windowClass);
  });
}

// A top-level box whose client area has the given size, centred on the screen.
HWND CreateBox(const std::string& title, int clientWidth, int clientHeight, DWORD extendedStyle, BoxState* state) {
  RegisterOnce();
  RECT frame{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&frame, kFrameStyle, FALSE, extendedStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  return CreateWindowExW(extendedStyle, kBoxClass, win32::Wide(title).c_str(), kFrameStyle, x, y, width, height,
                         nullptr, nullptr, GetModuleHandleW(nullptr), state);
}

HWND AddControl(HWND box, const wchar_t* controlClass, const std::wstring& text, DWORD style, int x, int y, int width,
                int height, int id, HFONT font, DWORD extendedStyle = 0) {
  HWND control =
      CreateWindowExW(extendedStyle, controlClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                      box, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  if (control) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

HFONT GuiFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

HFONT ArialFont(int points) {
  HDC screen = GetDC(nullptr);
  const int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial");
}

int TextWidth(const wchar_t* text, HFONT font) {
  HDC screen = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(screen, font);
  SIZE size{};
  GetTextExtentPoint32W(screen, text, lstrlenW(text), &size);
  SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  return size.cx;
}

// A multi-line edit box breaks lines only at CR LF.
std::wstring WithCrLf(const std::string& text) {
  std::wstring lines;
  for (const wchar_t c : win32::Wide(text)) {
    if (c == L'\n' && (lines.empty() || lines.back() != L'\r')) lines += L'\r';
    lines += c;
  }
  return lines;
}

void BringToFront(HWND box) {
  SetWindowPos(box, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  SetForegroundWindow(box);
  SetActiveWindow(box);
}

// Waits up to timeoutMs for events and handles all that came. In the password dialog
// (keysOf set) Enter and Execute press the button. False once the thread is asked to quit.
bool HandleEvents(int timeoutMs, BoxState& state, HWND keysOf = nullptr) {
  MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(timeoutMs), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));  // leave it for the caller's own loop
      return false;
    }
    if (keysOf && message.message == WM_KEYDOWN && (message.wParam == VK_RETURN || message.wParam == VK_EXECUTE) &&
        (message.hwnd == keysOf || IsChild(keysOf, message.hwnd))) {
      state.pressed = kFirstButton;
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return true;
}

HWND FindBox(const std::string& windowTitle) { return FindWindowW(kBoxClass, win32::Wide(windowTitle).c_str()); }

struct ControlSearch {
  const wchar_t* controlClass;
  const std::wstring* text;  // null: any text
  HWND found = nullptr;
};

BOOL CALLBACK MatchControl(HWND control, LPARAM lParam) {
  auto* search = reinterpret_cast<ControlSearch*>(lParam);
  wchar_t className[32];
  GetClassNameW(control, className, 32);
  if (lstrcmpiW(className, search->controlClass) != 0) return TRUE;
  if (search->text) {
    wchar_t text[64];
    GetWindowTextW(control, text, 64);
    if (*search->text != text) return TRUE;
  }
  search->found = control;
  return FALSE;
}

HWND FindControl(HWND box, const wchar_t* controlClass, const std::wstring* text) {
  ControlSearch search{controlClass, text};
  EnumChildWindows(box, MatchControl, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

bool OperatorPresent() { return true; }

int ShowBox(const BoxRequest& request, Clock& clock) {
  const bool retry = request.kind == BoxKind::Retry;
  const bool countdown = request.timeoutMs > 0;
  const int height = retry ? 300 : 200;
  const int buttonsY = retry ? 268 : 168;
  const int textHeight = (retry ? 248 : 148) - (countdown ? 22 : 0);

  HFONT font = ArialFont(12);
  const std::int64_t start = clock.MonotonicMs();
  BoxState state;
  HWND box = CreateBox(request.title, 300, height, WS_EX_TOPMOST, &state);
  if (!box) {  // no desktop to show it on: as if it had timed out
    DeleteObject(font);
    return 1;
  }
  AddControl(box, L"STATIC", win32::Wide(request.title + ":"), SS_LEFT | SS_NOPREFIX, 2, 4, 296, 12, 0, GuiFont());
  AddControl(box, L"EDIT", WithCrLf(request.text), ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL, 4, 16, 292,
             textHeight, 0, font, WS_EX_CLIENTEDGE);
  HWND bar = nullptr;
  if (countdown) {
    bar = AddControl(box, PROGRESS_CLASSW, L"", 0, 2, retry ? 246 : 146, 296, 20, 0, GuiFont());
    SendMessageW(bar, PBM_SETRANGE32, 0, request.timeoutMs);
    SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(request.timeoutMs), 0);
  }
  AddControl(box, L"BUTTON", retry ? L"Reincearca" : L"OK", BS_PUSHBUTTON | WS_TABSTOP, 2, buttonsY, 148, 30,
             kFirstButton, GuiFont());
  AddControl(box, L"BUTTON", request.exitOption ? L"Iesire" : L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 152, buttonsY, 148,
             30, kSecondButton, GuiFont());
  BringToFront(box);
  SetFocus(box);

  int result = 0;
  for (;;) {
    clock.SleepMs(25);
    if (!HandleEvents(25, state)) break;
    // A stop request closes the box as its time-out would.
    if (StopRequested()) {
      result = 1;
      break;
    }
    if (state.pressed == kFirstButton) {
      result = 1;
      break;
    }
    if (state.pressed == kSecondButton) {
      result = request.exitOption ? 9 : 0;
      break;
    }
    if (state.closed) break;
    if (countdown) {
      const std::int64_t elapsed = clock.MonotonicMs() - start;
      if (elapsed > request.timeoutMs) {
        result = 1;
        break;
      }
      SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(request.timeoutMs - elapsed), 0);
    }
    // The operator must not lose the box behind another window; the retry box, which
    // may wait a long time for the printer, only takes the focus back.
    if (retry) {
      SetActiveWindow(box);
    } else {
      BringToFront(box);
    }
  }
  DestroyWindow(box);
  DeleteObject(font);
  return result;
}

std::string AskPassword(const std::string& title) {
  BoxState state;
  HWND box = CreateBox(title, 200, 22, 0, &state);
  if (!box) return {};
  // The label is 50 wide unless the font needs more; the field gives way, never "Password:".
  const int labelWidth = std::max(50, TextWidth(L"Password:", GuiFont()) + 2);
  AddControl(box, L"STATIC", L"Password:", SS_LEFT | SS_CENTERIMAGE, 2, 2, labelWidth, 20, 0, GuiFont());
  HWND field = AddControl(box, L"EDIT", L"", ES_PASSWORD | ES_CENTER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,
                          2 + labelWidth, 2, 156 - labelWidth, 20, kField, GuiFont());
  AddControl(box, L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 158, 2, 40, 20, kFirstButton, GuiFont());
  ShowWindow(box, SW_SHOW);
  SetForegroundWindow(box);
  SetFocus(field);

  while (state.pressed != kFirstButton && !state.closed && !StopRequested()) {
    if (!HandleEvents(250, state, box)) break;
  }
  std::wstring typed(static_cast<size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
  typed.resize(static_cast<size_t>(GetWindowTextW(field, typed.data(), static_cast<int>(typed.size()))));
  // A stop request closes the dialog with nothing typed; the server's own stop follows.
  if (StopRequested()) typed.clear();
  DestroyWindow(box);
  return win32::Utf8(typed);
}

bool ClickBoxButton(const std::string& windowTitle, const std::string& buttonLabel) {
  HWND box = FindBox(windowTitle);
  if (!box) return false;
  const std::wstring label = win32::Wide(buttonLabel);
  HWND button = FindControl(box, L"Button", &label);
  if (!button) return false;
  // The notification a click sends, without needing the box to be the active window.
  return PostMessageW(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                      reinterpret_cast<LPARAM>(button)) != 0;
}

bool SetBoxField(const std::string& windowTitle, const std::string& text) {
  HWND box = FindBox(windowTitle);
  HWND field = box ? FindControl(box, L"Edit", nullptr) : nullptr;
  if (!field) return false;
  const std::wstring wide = win32::Wide(text);
  DWORD_PTR ignored = 0;
  return SendMessageTimeoutW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()), SMTO_ABORTIFHUNG, 2000,
                             &ignored) != 0;
}

bool PressBoxKey(const std::string& windowTitle, int virtualKey) {
  HWND box = FindBox(windowTitle);
  HWND field = box ? FindControl(box, L"Edit", nullptr) : nullptr;
  return field && PostMessageW(field, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 1) != 0;
}

bool CloseBox(const std::string& windowTitle) {
  HWND box = FindBox(windowTitle);
  return box && PostMessageW(box, WM_CLOSE, 0, 0) != 0;
}

}  // namespace platform
