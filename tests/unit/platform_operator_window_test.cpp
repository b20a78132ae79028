// The operator window, the input box and the sizes of the boxes as real windows, on
// Windows and under Wine. They read the windows back with the system's own calls; on
// Linux the console stands in for them and these tests are skipped.
#include <gtest/gtest.h>

#ifdef _WIN32

#include <windows.h>
#include <richedit.h>
#include <shellapi.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "platform/box_driver.h"
#include "platform/clock.h"
#include "platform/folder_watch.h"
#include "platform/message_box.h"
#include "platform/operator_window.h"
#include "platform/stop_request.h"
#include "platform/win32/operator_window_names.h"
#include "support/box_operator.h"
#include "support/test_folder.h"

namespace {

using platform::MenuEntry;
using platform::OperatorEvent;

// The tests need an operator and a desktop window; the fixture and the box tests skip otherwise.
bool Desktop() { return platform::OperatorPresent() && GetDesktopWindow() != nullptr; }

using Operator = testing_support::BoxOperator;

// Built once per process and carrying the process id, so parallel runs of the test program each
// write their own log in the bin folder.
std::string LogPath() {
  static const std::string path =
      testing_support::BinFolder() + "operator_window_" + std::to_string(GetCurrentProcessId()) + ".log";
  return path;
}

// Each test opens the operator window with the menu below and this log file, drains old events and
// hides the log window, so every test starts with it hidden; TearDown deletes the log file.
class PlatformOperatorWindow : public testing::Test {
 protected:
  void SetUp() override {
    if (!Desktop()) GTEST_SKIP() << "no desktop";
    platform::OperatorWindowSetup setup;
    setup.logFile = LogPath();
    // Five top-level entries: the log entry, a separator, 1020, a submenu whose two entries share
    // 2001, and 1030, which its fourth field disables. The shared id lets one SetMenuEntry call be
    // checked against both entries.
    setup.menu = {
        MenuEntry{platform::kLogEntry, "&Log\tdublu clic"},
        platform::MenuSeparator(),
        MenuEntry{1020, "Raport &X"},
        MenuEntry{0, "&Rapoarte", {MenuEntry{2001, "Z &azi"}, MenuEntry{2001, "Z &din nou"}}},
        MenuEntry{1030, "Dezactivat", {}, false},
    };
    ASSERT_TRUE(platform::OpenOperatorWindow(setup));
    Drain();
    // The shown state can carry over between tests in one process, so it is turned off here; tests
    // then expect their first toggle to show the window.
    if (platform::LogWindowShown()) platform::ToggleLogWindow();
  }
  void TearDown() override { std::remove(LogPath().c_str()); }

  // Events that earlier tests of the process left behind.
  static void Drain() {
    // A 0 ms wait returns at once, so the loop stops at the first None.
    while (platform::NextOperatorEvent(0).kind != OperatorEvent::Kind::None) {
    }
  }
  // The first event within 5 s.
  static OperatorEvent NextEvent() {
    // 50 waits of 100 ms make the 5 s; if nothing arrives, the value-initialised event is
    // returned.
    for (int i = 0; i < 50; ++i) {
      const OperatorEvent event = platform::NextOperatorEvent(100);
      if (event.kind != OperatorEvent::Kind::None) return event;
    }
    return {};
  }
  static HWND Editor() {
    // The rich edit control inside the log window, found through the class and title the platform
    // code registers.
    return FindWindowExW(FindWindowW(platform::win32::kLogWindowClass, platform::win32::kLogWindowTitle), nullptr,
                         MSFTEDIT_CLASS, nullptr);
  }
  static std::wstring EditorText() {
    // The buffer is sized for the text plus the terminator that WM_GETTEXT writes; the resize then
    // trims it to the count actually copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(Editor())) + 1, L'\0');
    text.resize(
        static_cast<size_t>(SendMessageW(Editor(), WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    std::wstring lines;  // the editor ends its paragraphs with CR, or CR LF when asked for text
    // For example, L"a\r\nb\r" becomes L"a\nb\n": a lone CR and a CR LF pair each give one LF.
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == L'\r') {
        lines += L'\n';
        if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
      } else {
        lines += text[i];
      }
    }
    return lines;
  }
  static std::wstring MenuLabel(HMENU menu, int position) {
    // Labels are read into 64 wide characters; longer labels would be cut short.
    wchar_t label[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), label, 64, MF_BYPOSITION);
    return label;
  }
};

TEST_F(PlatformOperatorWindow, PostedMenuCommandArrivesWhileTheWindowIsHidden) {
  // The fixture leaves the log window hidden, so the posted command has to arrive without a
  // visible window.
  ASSERT_FALSE(platform::LogWindowVisible());
  ASSERT_TRUE(platform::PostMenuCommand(1020));
  const OperatorEvent event = NextEvent();
  EXPECT_EQ(event.kind, OperatorEvent::Kind::Command);
  EXPECT_EQ(event.id, 1020);
}

TEST_F(PlatformOperatorWindow, DoubleClickOnTheTrayIconAsksForTheLog) {
  // true asks for a double click; the event carries kLogEntry, the id of the menu's first entry.
  ASSERT_TRUE(platform::ClickTrayIcon(true));
  const OperatorEvent event = NextEvent();
  EXPECT_EQ(event.kind, OperatorEvent::Kind::Command);
  EXPECT_EQ(event.id, platform::kLogEntry);
}

TEST_F(PlatformOperatorWindow, LogWindowShowsTheLogFileWithTheNewestLineInView) {
  // Windows-1250, the system code page of the tests' prefix: 0xBA is "ş".
  FILE* file = std::fopen(LogPath().c_str(), "wb");
  ASSERT_NE(file, nullptr);
  // Binary mode keeps the CR LF line ends as written; EditorText later turns them into LF.
  std::fputs(
      "13.12.2026 10:00:00 Pornire\r\n13.12.2026 10:00:01 Bon \xBA"
      "i factura\r\n",
      file);
  std::fclose(file);

  platform::ToggleLogWindow();
  EXPECT_TRUE(platform::LogWindowShown());
  EXPECT_TRUE(platform::LogWindowVisible());
  // The byte comes back as U+015F, so the log is decoded with the system code page rather than as
  // UTF-8.
  EXPECT_EQ(EditorText(), L"13.12.2026 10:00:00 Pornire\n13.12.2026 10:00:01 Bon \u015fi factura\n");
  // 1200 is the UTF-16 code page, so the length is counted in wide characters, the same unit the
  // selection uses.
  GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, 1200};
  const auto end = static_cast<LONG>(SendMessageW(Editor(), EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
  CHARRANGE caret{};
  SendMessageW(Editor(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&caret));
  // A collapsed selection at the very end puts the caret after the newest line.
  EXPECT_EQ(caret.cpMin, end);
  EXPECT_EQ(caret.cpMax, end);

  // The close button hides it and tells the server nothing.
  ASSERT_TRUE(platform::CloseLogWindow());
  // Up to 20 polls of 50 ms, about 1 s, while the window hides; every poll must give None, since
  // closing it sends no event.
  for (int i = 0; i < 20 && platform::LogWindowShown(); ++i) {
    EXPECT_EQ(platform::NextOperatorEvent(50).kind, OperatorEvent::Kind::None);
  }
  EXPECT_FALSE(platform::LogWindowShown());
  EXPECT_FALSE(platform::LogWindowVisible());

  // After a close, toggling still flips the shown state both ways.
  platform::ToggleLogWindow();
  EXPECT_TRUE(platform::LogWindowShown());
  platform::ToggleLogWindow();
  EXPECT_FALSE(platform::LogWindowShown());
}

TEST_F(PlatformOperatorWindow, MissingLogFileShowsAnEmptyWindow) {
  // Removed here so the toggle finds no file, whatever was left by OpenOperatorWindow or an
  // earlier test.
  std::remove(LogPath().c_str());
  platform::ToggleLogWindow();
  EXPECT_TRUE(platform::LogWindowShown());
  EXPECT_EQ(EditorText(), L"");
  platform::ToggleLogWindow();
}

TEST_F(PlatformOperatorWindow, EveryEntryOfAnIdentifierGetsTheLabelAndTheState) {
  HMENU menu = platform::win32::OperatorMenu();
  ASSERT_NE(menu, nullptr);
  // The same five positions as in SetUp: the separator at 1, the submenu at 3, the disabled entry
  // at 4.
  ASSERT_EQ(GetMenuItemCount(menu), 5);
  EXPECT_EQ(MenuLabel(menu, 0), L"&Log\tdublu clic");
  EXPECT_NE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_SEPARATOR, 0u);
  EXPECT_NE(GetMenuState(menu, 4, MF_BYPOSITION) & MF_GRAYED, 0u);
  HMENU reports = GetSubMenu(menu, 3);
  ASSERT_NE(reports, nullptr);
  EXPECT_EQ(MenuLabel(menu, 3), L"&Rapoarte");

  // Both submenu entries share 2001, so this one call must relabel and gray each of them.
  platform::SetMenuEntry(2001, "Z &blocat", false);
  for (int position = 0; position < 2; ++position) {
    EXPECT_EQ(MenuLabel(reports, position), L"Z &blocat");
    EXPECT_EQ(GetMenuItemID(reports, position), 2001u);
    EXPECT_NE(GetMenuState(reports, static_cast<UINT>(position), MF_BYPOSITION) & MF_GRAYED, 0u);
  }
  // true enables 1030 again, which clears MF_GRAYED at position 4.
  platform::SetMenuEntry(1030, "Activat", true);
  EXPECT_EQ(MenuLabel(menu, 4), L"Activat");
  EXPECT_EQ(GetMenuState(menu, 4, MF_BYPOSITION) & MF_GRAYED, 0u);
}

TEST_F(PlatformOperatorWindow, AppendedSubmenuComesLast) {
  HMENU menu = platform::win32::OperatorMenu();
  // The new submenu is expected at the old count, after every existing entry.
  const int count = GetMenuItemCount(menu);
  // Labels are given as UTF-8 and read back as wide text.
  platform::AppendMenuEntry(MenuEntry{0, "&Casa 2", {MenuEntry{3001, "Raport \xC8\x98"}}});
  ASSERT_EQ(GetMenuItemCount(menu), count + 1);
  EXPECT_EQ(MenuLabel(menu, count), L"&Casa 2");
  HMENU added = GetSubMenu(menu, count);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(MenuLabel(added, 0), L"Raport \u0218");
  EXPECT_EQ(GetMenuItemID(added, 0), 3001u);
}

TEST_F(PlatformOperatorWindow, TrayTooltipIsSetAndRemoved) {
  platform::SetTrayTooltip("Zorvane\nImprimanta conectata");
  platform::SetTrayTooltip("");
  // Setting and clearing the tooltip must not queue any operator event.
  EXPECT_EQ(platform::NextOperatorEvent(0).kind, OperatorEvent::Kind::None);
}

TEST_F(PlatformOperatorWindow, FolderWaitEndsOnAWindowMessage) {
  testing_support::TestFolder folder;
  platform::FolderWatcher watcher;
  ASSERT_GE(watcher.Watch(folder.path()), 0);
  platform::Clock& clock = platform::SystemClock();
  const std::int64_t start = clock.MonotonicMs();
  std::thread poster([] {
    platform::SystemClock().SleepMs(200);
    platform::PostMenuCommand(1020);
  });
  // The only thing that should end the wait is the window message posted after 200 ms, well before
  // the 2000 ms limit; the elapsed time must stay under 1500.
  watcher.Wait(2000);
  const std::int64_t elapsed = clock.MonotonicMs() - start;
  // Joined before the checks, so the post has surely happened.
  poster.join();
  EXPECT_LT(elapsed, 1500);
  // The message that ended the wait is still delivered as an event.
  const OperatorEvent event = NextEvent();
  EXPECT_EQ(event.id, 1020);
}

// Windows asks before it shuts down: a pass in hand (here a box's own loop) holds the
// shutdown back and the box closes as on its time-out; between passes it may go on.
TEST_F(PlatformOperatorWindow, EndOfSessionWaitsForThePassInHand) {
  // The query is sent straight to the log window with a 10 s limit; 99 stays if the send fails or
  // times out, because 99 is neither FALSE nor TRUE.
  HWND log = platform::win32::FindLogWindow();
  ASSERT_NE(log, nullptr);
  const auto ask = [log] {
    DWORD_PTR answer = 99;
    SendMessageTimeoutW(log, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 10000, &answer);
    return answer;
  };
  DWORD_PTR busyAnswer = 99;
  // After 300 ms the box's own loop is running, so this query arrives during a pass in hand.
  std::thread busy([&] {
    platform::SystemClock().SleepMs(300);
    busyAnswer = ask();
  });
  // The 15000 ms time-out is far longer than the test; the box returns 1 because the query closes
  // it the way its time-out would.
  EXPECT_EQ(platform::ShowBox({platform::BoxKind::Timed, "Zorvane test session", "Bon", 15000, false},
                              platform::SystemClock()),
            1);
  busy.join();
  EXPECT_EQ(busyAnswer, static_cast<DWORD_PTR>(FALSE));
  // The refused shutdown also raises the stop request and queues an EndSession event.
  EXPECT_TRUE(platform::StopRequested());
  EXPECT_EQ(NextEvent().kind, OperatorEvent::Kind::EndSession);

  std::atomic<DWORD_PTR> idleAnswer{99};
  std::thread idle([&] { idleAnswer = ask(); });
  // With no box open, the query is answered while events are pumped, for up to 50 waits of 100 ms.
  for (int i = 0; i < 50 && idleAnswer == 99; ++i) platform::NextOperatorEvent(100);
  idle.join();
  EXPECT_EQ(idleAnswer.load(), static_cast<DWORD_PTR>(TRUE));
  // Cleared so that the stop request does not reach later tests.
  platform::ClearStopRequest();
}

// The tray shows the first icon of the server's own image.
TEST(PlatformOperatorWindowIcon, ServerImageCarriesTheIcon) {
  const std::string server = testing_support::ProgramPath("zorvane.dat");
  // An index of -1 with no output arrays asks ExtractIconExW for the number of icons in the file.
  const UINT icons = ExtractIconExW(std::wstring(server.begin(), server.end()).c_str(), -1, nullptr, nullptr, 0);
  EXPECT_GE(icons, 1u) << server;
}

// The input box of the menu commands, answered from a second thread.
TEST(PlatformInputBox, ShowsPromptAndPrefilledAndReturnsWhatWasTyped) {
  if (!Desktop()) GTEST_SKIP() << "no desktop";
  const std::string title = "Zorvane test input";
  std::string prompt;
  std::string prefilled;
  DWORD selection = 0;
  Operator type([&] {
    if (!platform::ReadBoxPrompt(title, prompt) || !platform::ReadBoxField(title, prefilled)) return false;
    // The field is looked up directly to read its selection, which the box helpers do not report.
    HWND field = FindWindowExW(FindWindowW(L"ZorvaneBox", L"Zorvane test input"), nullptr, L"Edit", nullptr);
    // EM_GETSEL packs the start into the low word and the end into the high word.
    selection = static_cast<DWORD>(SendMessageW(field, EM_GETSEL, 0, 0));
    return platform::SetBoxField(title, "Bon \xC8\x99i 7") && platform::ClickBoxButton(title, "OK");
  });
  EXPECT_EQ(platform::AskText(title, "Numarul bonului de anulat:", "12"), "Bon \xC8\x99i 7");
  EXPECT_TRUE(type.done());
  EXPECT_EQ(prompt, "Numarul bonului de anulat:");
  EXPECT_EQ(prefilled, "12");
  EXPECT_EQ(LOWORD(selection), 0);  // all of the pre-filled text selected
  EXPECT_EQ(HIWORD(selection), 2);
}

struct InputCase {
  std::string name;
  std::function<bool(const std::string&)> answer;
  std::string result;
};

class PlatformInputBoxAnswer : public testing::TestWithParam<InputCase> {};

TEST_P(PlatformInputBoxAnswer, ReturnsTheFieldOnlyWhenConfirmed) {
  if (!Desktop()) GTEST_SKIP() << "no desktop";
  // Each case gets its own title, so a box left over from one case cannot be found by the next.
  const std::string title = "Zorvane test input " + GetParam().name;
  Operator answer([&] { return GetParam().answer(title); });
  EXPECT_EQ(platform::AskText(title, "Cod:", "123"), GetParam().result);
  EXPECT_TRUE(answer.done());
}

// Only Enter confirms, returning the untouched pre-filled 123; Cancel, the close button and Escape
// all give empty text.
INSTANTIATE_TEST_SUITE_P(
    Answers, PlatformInputBoxAnswer,
    testing::Values(InputCase{"Cancel", [](const std::string& t) { return platform::ClickBoxButton(t, "Cancel"); }, ""},
                    InputCase{"Closed", [](const std::string& t) { return platform::CloseBox(t); }, ""},
                    InputCase{"Enter", [](const std::string& t) { return platform::PressBoxKey(t, VK_RETURN); }, "123"},
                    InputCase{"Escape", [](const std::string& t) { return platform::PressBoxKey(t, VK_ESCAPE); }, ""}),
    [](const testing::TestParamInfo<InputCase>& info) { return info.param.name; });

// The width of a box's window while it is open, read from a second thread; then closes it.
int OpenBoxWidth(const std::string& title, const std::function<std::string()>& show) {
  // show runs the box on this thread and blocks; the Operator finds the window by class and title,
  // stores its outer width and closes it, which lets show return.
  int width = 0;
  Operator measure([&] {
    HWND box = FindWindowW(L"ZorvaneBox", std::wstring(title.begin(), title.end()).c_str());
    if (!box) return false;
    RECT frame;
    GetWindowRect(box, &frame);
    width = frame.right - frame.left;
    return platform::CloseBox(title);
  });
  show();
  EXPECT_TRUE(measure.done());
  return width;
}

TEST(PlatformInputBox, LongPromptMakesAWiderBox) {
  if (!Desktop()) GTEST_SKIP() << "no desktop";
  const int narrow =
      OpenBoxWidth("Zorvane test narrow", [] { return platform::AskText("Zorvane test narrow", "Cod:", ""); });
  const int wide = OpenBoxWidth("Zorvane test wide", [] {
    return platform::AskText("Zorvane test wide",
                             "Introduceti numarul bonului fiscal care trebuie tiparit din nou la imprimanta:", "");
  });
  // The long prompt widens the box, but never beyond the screen width.
  EXPECT_GT(wide, narrow);
  EXPECT_LE(wide, GetSystemMetrics(SM_CXSCREEN));
}

// Height of one line in the control's own font: the font is selected into the control's DC,
// measured, and the old object put back before the DC is released.
int TextHeight(HWND window) {
  HDC context = GetDC(window);
  HGDIOBJ previous = SelectObject(context, reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(context, &metrics);
  SelectObject(context, previous);
  ReleaseDC(window, context);
  return metrics.tmHeight;
}

TEST(PlatformBoxSize, RetryBoxShowsItsWholeTextWithoutScrolling) {
  if (!Desktop()) GTEST_SKIP() << "no desktop";
  const std::string title = "Atentionare";
  int lines = 0;
  int lineHeight = 0;
  RECT client{};
  LONG_PTR style = 0;
  RECT frame{};
  Operator read([&] {
    HWND box = FindWindowW(L"ZorvaneBox", L"Atentionare");
    HWND edit = box ? FindWindowExW(box, nullptr, L"Edit", nullptr) : nullptr;
    if (!edit) return false;
    lines = static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
    lineHeight = TextHeight(edit);
    GetClientRect(edit, &client);
    style = GetWindowLongPtrW(edit, GWL_STYLE);
    GetWindowRect(box, &frame);
    return platform::ClickBoxButton(title, "Reincearca");
  });
  const std::string text =
      "Aparatul Fiscal nu este conectat corect.\r\n\r\nRog.Verificati Cablurile de conectare.\r\n\r\n"
      "Aparatul Fiscal este in REG.OPER?\r\nMODE->REG.OPER->[Parola]->TOTAL\r\n\r\nVerificati Parametrul de Conectare.";
  EXPECT_EQ(platform::ShowBox({platform::BoxKind::Retry, title, text, 0, true}, platform::SystemClock()), 1);
  ASSERT_TRUE(read.done());
  // Every line must fit inside the edit's client area, and the edit's style must have no vertical
  // scroll bar.
  EXPECT_LE(lines * lineHeight, client.bottom - client.top)
      << lines << " lines of " << lineHeight << " px in " << client.bottom - client.top;
  EXPECT_EQ(style & WS_VSCROLL, 0);
  // Printed for whoever reads the test output; nothing is checked on these sizes.
  std::printf("retry box %ld x %ld, %d lines of %d px in an edit %ld px tall\n", frame.right - frame.left,
              frame.bottom - frame.top, lines, lineHeight, client.bottom - client.top);
}

TEST(PlatformBoxSize, PasswordDialogIsAsWideAsItsTitle) {
  if (!Desktop()) GTEST_SKIP() << "no desktop";
  const std::string title = "Exit - ZV-1A2B";
  RECT frame{};
  Operator answer([&] {
    HWND box = FindWindowW(L"ZorvaneBox", L"Exit - ZV-1A2B");
    if (!box) return false;
    GetWindowRect(box, &frame);
    return platform::SetBoxField(title, "7") && platform::ClickBoxButton(title, "OK");
  });
  EXPECT_EQ(platform::AskPassword(title), "7");
  ASSERT_TRUE(answer.done());
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  // The title is measured in the system caption font on the screen DC; 14 is the length of the
  // title text.
  HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
  HDC screen = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(screen, font);
  SIZE titleSize{};
  GetTextExtentPoint32W(screen, L"Exit - ZV-1A2B", 14, &titleSize);
  SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  DeleteObject(font);
  // The frame must be at least as wide as the title text alone.
  EXPECT_GE(frame.right - frame.left, titleSize.cx);
  std::printf("password dialog %ld x %ld, title %ld px\n", frame.right - frame.left, frame.bottom - frame.top,
              titleSize.cx);
}

}  // namespace

#else

// Non-Windows builds keep one skipped test, so the suite still shows up in the list.
TEST(PlatformOperatorWindow, WindowsOnly) { GTEST_SKIP() << "the console stands in for the window on Linux"; }

#endif
