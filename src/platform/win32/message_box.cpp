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
constexpr int kPrompt = 4;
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

RECT BoxFrame(int clientWidth, int clientHeight, DWORD extendedStyle) {
  RECT frame{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&frame, kFrameStyle, FALSE, extendedStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  return {x, y, x + width, y + height};
}

// A top-level box whose client area has the given size, centred on the screen.
HWND CreateBox(const std::string& title, int clientWidth, int clientHeight, DWORD extendedStyle, BoxState* state) {
  RegisterOnce();
  const RECT frame = BoxFrame(clientWidth, clientHeight, extendedStyle);
  return CreateWindowExW(extendedStyle, kBoxClass, win32::Wide(title).c_str(), kFrameStyle, frame.left, frame.top,
                         frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                         GetModuleHandleW(nullptr), state);
}

// Gives a box a new client size, centred again.
void ResizeBox(HWND box, int clientWidth, int clientHeight) {
  const RECT frame = BoxFrame(clientWidth, clientHeight, static_cast<DWORD>(GetWindowLongPtrW(box, GWL_EXSTYLE)));
  SetWindowPos(box, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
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

// The height text takes in font when broken into lines width wide, as an edit control
// breaks them; its natural width (the longest line) when width is 0.
SIZE TextBlock(const std::wstring& text, HFONT font, int width) {
  HDC screen = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(screen, font);
  RECT block{0, 0, width, 0};
  const UINT format = DT_CALCRECT | DT_NOPREFIX | DT_EDITCONTROL | (width > 0 ? DT_WORDBREAK : 0);
  DrawTextW(screen, text.c_str(), static_cast<int>(text.size()), &block, format);
  SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  return {block.right - block.left, block.bottom - block.top};
}

int LineHeight(HFONT font) {
  HDC screen = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(screen, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen, &metrics);
  SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  return metrics.tmHeight;
}

// Two thirds of the screen: as large as a box grows before its text scrolls.
int ScreenShare(int metric) { return GetSystemMetrics(metric) * 2 / 3; }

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

// Waits up to timeoutMs for events and handles all that came. In the password and input
// boxes (keysOf set) Enter and Execute press the first button, and with escapeCancels
// Escape the second. False once the thread is asked to quit.
bool HandleEvents(int timeoutMs, BoxState& state, HWND keysOf = nullptr, bool escapeCancels = false) {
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
    if (keysOf && escapeCancels && message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE &&
        (message.hwnd == keysOf || IsChild(keysOf, message.hwnd))) {
      state.pressed = kSecondButton;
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

// A control's text asked of its own thread, which may belong to another program.
bool ReadControl(HWND control, std::string& text) {
  if (!control) return false;
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) return false;
  std::wstring wide(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(control, WM_GETTEXT, wide.size(), reinterpret_cast<LPARAM>(wide.data()), SMTO_ABORTIFHUNG,
                           2000, &copied)) {
    return false;
  }
  wide.resize(copied);
  text = win32::Utf8(wide);
  return true;
}

// The controls of a message box, laid out below its text, whose size follows the text.
struct MessageBoxControls {
  HWND edit = nullptr;
  HWND bar = nullptr;
  HWND first = nullptr;
  HWND second = nullptr;
};

HWND AddTextEdit(HWND box, const std::wstring& text, HFONT font, bool scroll) {
  return AddControl(box, L"EDIT", text, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | (scroll ? WS_VSCROLL : 0), 4, 16,
                    292, 100, 0, font, WS_EX_CLIENTEDGE);
}

// The text on top, then the countdown bar, then the buttons side by side.
void PlaceMessageBox(HWND box, const MessageBoxControls& controls, int width, int editHeight) {
  int y = 16;
  MoveWindow(controls.edit, 4, y, width - 8, editHeight, FALSE);
  y += editHeight + 4;
  if (controls.bar) {
    MoveWindow(controls.bar, 2, y, width - 4, 20, FALSE);
    y += 22;
  }
  const int buttonWidth = (width - 4) / 2;
  MoveWindow(controls.first, 2, y, buttonWidth, 30, FALSE);
  MoveWindow(controls.second, width - 2 - buttonWidth, y, buttonWidth, 30, FALSE);
  ResizeBox(box, width, y + 32);
}

// What the edit adds around its formatting rectangle (frame and margins).
struct Padding {
  int cx;
  int cy;
};

Padding EditPadding(HWND edit) {
  RECT window;
  GetWindowRect(edit, &window);
  RECT format{};
  SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  return {static_cast<int>((window.right - window.left) - (format.right - format.left)),
          static_cast<int>((window.bottom - window.top) - (format.bottom - format.top))};
}

// Sizes the box to its text, so the operator reads it whole at a glance: 300 wide and
// the old heights for short texts, wider for long ones (the text no taller than a third
// of the screen), then taller; a scroll bar only past two thirds of the screen.
void FitMessageBox(HWND box, MessageBoxControls& controls, const std::wstring& text, HFONT font, int minimumEdit) {
  const Padding padding = EditPadding(controls.edit);
  const int widest = std::max(300, ScreenShare(SM_CXSCREEN));
  const int comfortable = std::max(minimumEdit - padding.cy, GetSystemMetrics(SM_CYSCREEN) / 3);
  int width = 300;
  int textHeight = TextBlock(text, font, width - 8 - padding.cx).cy;
  while (textHeight > comfortable && width < widest) {
    width = std::min(widest, width + 50);
    textHeight = TextBlock(text, font, width - 8 - padding.cx).cy;
  }
  const int below = 16 + 4 + (controls.bar ? 22 : 0) + 32;
  const int tallest = std::max(minimumEdit, ScreenShare(SM_CYSCREEN) - below);
  int editHeight = std::max(minimumEdit, textHeight + padding.cy);
  if (editHeight > tallest) {
    editHeight = tallest;
    DestroyWindow(controls.edit);
    controls.edit = AddTextEdit(box, text, font, true);
  }
  PlaceMessageBox(box, controls, width, editHeight);
  // The edit breaks lines its own way: where it needs more lines than measured, it grows.
  const int lines = static_cast<int>(SendMessageW(controls.edit, EM_GETLINECOUNT, 0, 0));
  const int needed = lines * LineHeight(font) + EditPadding(controls.edit).cy;
  if (needed > editHeight && editHeight < tallest) PlaceMessageBox(box, controls, width, std::min(needed, tallest));
}

}  // namespace

bool OperatorPresent() { return true; }

int ShowBox(const BoxRequest& request, Clock& clock) {
  const bool retry = request.kind == BoxKind::Retry;
  const bool countdown = request.timeoutMs > 0;
  const int minimumEdit = (retry ? 248 : 148) - (countdown ? 22 : 0);

  HFONT font = ArialFont(12);
  const std::int64_t start = clock.MonotonicMs();
  BoxState state;
  HWND box = CreateBox(request.title, 300, 200, WS_EX_TOPMOST, &state);
  if (!box) {  // no desktop to show it on: as if it had timed out
    DeleteObject(font);
    return 1;
  }
  AddControl(box, L"STATIC", win32::Wide(request.title + ":"), SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 2, 4, 296, 12, 0,
             GuiFont());
  const std::wstring text = WithCrLf(request.text);
  MessageBoxControls controls;
  controls.edit = AddTextEdit(box, text, font, false);
  if (countdown) {
    controls.bar = AddControl(box, PROGRESS_CLASSW, L"", 0, 2, 146, 296, 20, 0, GuiFont());
    SendMessageW(controls.bar, PBM_SETRANGE32, 0, request.timeoutMs);
    SendMessageW(controls.bar, PBM_SETPOS, static_cast<WPARAM>(request.timeoutMs), 0);
  }
  controls.first = AddControl(box, L"BUTTON", retry ? L"Reincearca" : L"OK", BS_PUSHBUTTON | WS_TABSTOP, 2, 168, 148,
                              30, kFirstButton, GuiFont());
  controls.second = AddControl(box, L"BUTTON", request.exitOption ? L"Iesire" : L"Cancel", BS_PUSHBUTTON | WS_TABSTOP,
                               152, 168, 148, 30, kSecondButton, GuiFont());
  FitMessageBox(box, controls, text, font, minimumEdit);
  HWND bar = controls.bar;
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
  // Wide enough for the whole title in the caption beside the icon and the close
  // button, tall enough for the controls in their font.
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  HFONT captionFont = CreateFontIndirectW(&metrics.lfCaptionFont);
  const int titleWidth = TextWidth(win32::Wide(title).c_str(), captionFont);
  DeleteObject(captionFont);
  const int captionWidth = titleWidth + GetSystemMetrics(SM_CXSMICON) + 2 * GetSystemMetrics(SM_CXSIZE) + 16;
  constexpr int kMargin = 6;
  const int height = std::max(20, LineHeight(GuiFont()) + 8);
  // The label is 50 wide unless the font needs more; the field gives way, never "Password:".
  const int labelWidth = std::max(50, TextWidth(L"Password:", GuiFont()) + 2);
  const int buttonWidth = std::max(40, TextWidth(L"OK", GuiFont()) + 24);
  const int width = std::max(captionWidth, 2 * kMargin + labelWidth + 120 + buttonWidth + 8);
  const int fieldWidth = width - 2 * kMargin - labelWidth - buttonWidth - 8;
  BoxState state;
  HWND box = CreateBox(title, width, height + 2 * kMargin, 0, &state);
  if (!box) return {};
  AddControl(box, L"STATIC", L"Password:", SS_LEFT | SS_CENTERIMAGE, kMargin, kMargin, labelWidth, height, 0,
             GuiFont());
  HWND field = AddControl(box, L"EDIT", L"", ES_PASSWORD | ES_CENTER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,
                          kMargin + labelWidth + 4, kMargin, fieldWidth, height, kField, GuiFont());
  AddControl(box, L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, width - kMargin - buttonWidth, kMargin, buttonWidth,
             height, kFirstButton, GuiFont());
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

std::string AskText(const std::string& title, const std::string& prompt, const std::string& prefilled) {
  constexpr int kMargin = 10;
  constexpr int kButtonWidth = 80;
  constexpr int kButtonHeight = 26;
  // As wide as the prompt's longest line, within two thirds of the screen; longer lines wrap.
  const std::wstring promptText = WithCrLf(prompt);
  const int widest = std::max(320, ScreenShare(SM_CXSCREEN));
  const int width = std::clamp(static_cast<int>(TextBlock(promptText, GuiFont(), 0).cx) + 2 * kMargin + 4, 320, widest);
  const int promptHeight =
      std::max(LineHeight(GuiFont()), static_cast<int>(TextBlock(promptText, GuiFont(), width - 2 * kMargin).cy));
  const int fieldHeight = LineHeight(GuiFont()) + 10;
  const int fieldY = kMargin + promptHeight + 6;
  const int buttonsY = fieldY + fieldHeight + kMargin;
  // Made at its final size: a box that grows after it appeared may be seen half made.
  BoxState state;
  HWND box = CreateBox(title, width, buttonsY + kButtonHeight + kMargin, 0, &state);
  if (!box) return {};
  AddControl(box, L"STATIC", promptText, SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, kMargin, kMargin, width - 2 * kMargin,
             promptHeight, kPrompt, GuiFont());
  HWND field = AddControl(box, L"EDIT", win32::Wide(prefilled), ES_AUTOHSCROLL | WS_TABSTOP, kMargin, fieldY,
                          width - 2 * kMargin, fieldHeight, kField, GuiFont(), WS_EX_CLIENTEDGE);
  AddControl(box, L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, width - kMargin - 2 * kButtonWidth - 6, buttonsY,
             kButtonWidth, kButtonHeight, kFirstButton, GuiFont());
  AddControl(box, L"BUTTON", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, width - kMargin - kButtonWidth, buttonsY,
             kButtonWidth, kButtonHeight, kSecondButton, GuiFont());
  BringToFront(box);
  SetFocus(field);
  SendMessageW(field, EM_SETSEL, 0, -1);

  while (state.pressed == 0 && !state.closed && !StopRequested()) {
    if (!HandleEvents(250, state, box, true)) break;
  }
  std::wstring typed(static_cast<size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
  typed.resize(static_cast<size_t>(GetWindowTextW(field, typed.data(), static_cast<int>(typed.size()))));
  const bool confirmed = state.pressed == kFirstButton && !StopRequested();
  DestroyWindow(box);
  return confirmed ? win32::Utf8(typed) : std::string();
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

bool ReadBoxField(const std::string& windowTitle, std::string& text) {
  HWND box = FindBox(windowTitle);
  return ReadControl(box ? FindControl(box, L"Edit", nullptr) : nullptr, text);
}

bool ReadBoxPrompt(const std::string& windowTitle, std::string& text) {
  HWND box = FindBox(windowTitle);
  return ReadControl(box ? GetDlgItem(box, kPrompt) : nullptr, text);
}

}  // namespace platform
