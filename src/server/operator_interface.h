// What the server asks of the operator: message boxes, the password dialog, the input
// boxes of the menu commands, the tray menu and the log window, and ending the process
// from a box. The real one goes to the platform; tests put in a scripted one.
#pragma once

#include <string>

#include "platform/message_box.h"
#include "platform/operator_window.h"
#include "platform/process.h"

namespace zorvane {

class OperatorInterface {
 public:
  virtual ~OperatorInterface() = default;
  virtual int ShowBox(const platform::BoxRequest& request, platform::Clock& clock) {
    return platform::ShowBox(request, clock);
  }
  virtual std::string AskPassword(const std::string& title) { return platform::AskPassword(title); }
  virtual std::string AskText(const std::string& title, const std::string& prompt, const std::string& prefilled) {
    return platform::AskText(title, prompt, prefilled);
  }
  [[noreturn]] virtual void EndProcessNow(int exitCode) { platform::EndProcessNow(exitCode); }

  // The tray icon, its menu and the log window (platform/operator_window.h).
  virtual bool OpenWindow(const platform::OperatorWindowSetup& setup) { return platform::OpenOperatorWindow(setup); }
  virtual platform::OperatorEvent NextEvent(int waitMs) { return platform::NextOperatorEvent(waitMs); }
  virtual void ToggleLog() { platform::ToggleLogWindow(); }
  virtual void SetMenuEntry(int id, const std::string& label, bool enabled) {
    platform::SetMenuEntry(id, label, enabled);
  }
  virtual void AppendMenuEntry(const platform::MenuEntry& entry) { platform::AppendMenuEntry(entry); }
  virtual void SetTooltip(const std::string& text) { platform::SetTrayTooltip(text); }
};

}  // namespace zorvane
