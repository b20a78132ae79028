// The terminal forms and the console have no windows for another program to find.
#include "platform/box_driver.h"

namespace platform {

bool ClickBoxButton(const std::string&, const std::string&) { return false; }
bool SetBoxField(const std::string&, const std::string&) { return false; }
bool CloseBox(const std::string&) { return false; }
bool PressBoxKey(const std::string&, int) { return false; }
bool ReadBoxField(const std::string&, std::string&) { return false; }
bool ReadBoxPrompt(const std::string&, std::string&) { return false; }
void DriveProgram(const std::string&) {}
bool PostMenuCommand(int) { return false; }
bool ClickTrayIcon(bool) { return false; }
bool LogWindowVisible() { return false; }
bool CloseLogWindow() { return false; }
bool DismissMenu() { return false; }
bool SaveScreenshot(const std::string&) { return false; }

}  // namespace platform
