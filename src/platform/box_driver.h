// Answers the message boxes of message_box.h from another thread or program the way
// an operator would, so tests can drive a real box. The title is the box's whole
// window title. Each call is false while no such box (or control) exists yet; on
// Linux, where boxes are terminal forms, always.
#pragma once

#include <string>

namespace platform {

bool ClickBoxButton(const std::string& windowTitle, const std::string& buttonLabel);
bool SetBoxField(const std::string& windowTitle, const std::string& text);  // the password field
bool CloseBox(const std::string& windowTitle);                              // the window's close button
bool PressBoxKey(const std::string& windowTitle, int virtualKey);           // a key in the password field
// The field's text of an open box, or false while there is none (the input box's pre-filled text).
bool ReadBoxField(const std::string& windowTitle, std::string& text);
// The text of the box's static line that is not its caption (the input box's prompt).
bool ReadBoxPrompt(const std::string& windowTitle, std::string& text);

// The operator window of another program (operator_window.h), as the operator uses it.
// Only the window of the program whose image file is named imageName ("server-1.exe")
// is driven from now on; empty: this program's own window, else any.
void DriveProgram(const std::string& imageName);
bool PostMenuCommand(int id);  // as if the entry id had been chosen in the tray menu
bool ClickTrayIcon(bool doubleClick);
bool LogWindowVisible();
// The log window's close button.
bool CloseLogWindow();
// Closes the popup menu the tray icon opened, as a click elsewhere would.
bool DismissMenu();

// The whole screen as a 24-bit BMP file (Windows), for a look at what the operator sees.
bool SaveScreenshot(const std::string& path);

}  // namespace platform
