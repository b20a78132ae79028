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

}  // namespace platform
