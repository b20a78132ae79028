// The terminal forms have no windows for another program to find.
#include "platform/box_driver.h"

namespace platform {

bool ClickBoxButton(const std::string&, const std::string&) { return false; }
bool SetBoxField(const std::string&, const std::string&) { return false; }
bool CloseBox(const std::string&) { return false; }
bool PressBoxKey(const std::string&, int) { return false; }

}  // namespace platform
