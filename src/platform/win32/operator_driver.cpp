// The log window of a running server, driven the way its operator would: the menu's
// commands and the tray icon's clicks arrive as the messages the shell would post.
#include <windows.h>

#include <cstdio>

#include "platform/box_driver.h"
#include "platform/win32/operator_window_names.h"
#include "platform/win32/wide_text.h"

namespace platform {

namespace win32 {

namespace {

std::wstring& DrivenImage() {
  static std::wstring image;
  return image;
}

// The file name of a process's image, empty when it cannot be read.
std::wstring ImageNameOf(DWORD processId) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (!process) return {};
  wchar_t path[MAX_PATH];
  DWORD length = MAX_PATH;
  const bool read = QueryFullProcessImageNameW(process, 0, path, &length) != 0;
  CloseHandle(process);
  if (!read) return {};
  const std::wstring full(path, length);
  const std::size_t slash = full.find_last_of(L"\\/");
  return slash == std::wstring::npos ? full : full.substr(slash + 1);
}

}  // namespace

// FindWindowEx compares the titles the system keeps: unlike GetWindowText it sends no
// message, which the window's own thread may be too busy to answer.
HWND FindLogWindow() {
  HWND other = nullptr;
  for (HWND window = nullptr; (window = FindWindowExW(nullptr, window, kLogWindowClass, kLogWindowTitle));) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (!DrivenImage().empty()) {
      if (lstrcmpiW(ImageNameOf(process).c_str(), DrivenImage().c_str()) == 0) return window;
      continue;
    }
    if (process == GetCurrentProcessId()) return window;
    if (!other) other = window;
  }
  return other;
}

}  // namespace win32

void DriveProgram(const std::string& imageName) { win32::DrivenImage() = win32::Wide(imageName); }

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

bool DismissMenu() {
  HWND log = win32::FindLogWindow();
  // The menu's owner ends its menu mode on this, as when another window takes the mouse.
  return log && PostMessageW(log, WM_CANCELMODE, 0, 0) != 0;
}

bool SaveScreenshot(const std::string& path) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool saved = false;
  if (bitmap) {
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    GdiFlush();
    const DWORD stride = ((static_cast<DWORD>(width) * 3 + 3) / 4) * 4;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + stride * static_cast<DWORD>(height);
    if (FILE* out = _wfopen(win32::Wide(path).c_str(), L"wb")) {
      saved = std::fwrite(&file, sizeof file, 1, out) == 1 &&
              std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
              std::fwrite(bits, stride * static_cast<DWORD>(height), 1, out) == 1;
      saved = std::fclose(out) == 0 && saved;
    }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return saved;
}

}  // namespace platform
