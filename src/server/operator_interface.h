// What the server asks of the operator: message boxes, the password dialog, and
// ending the process from a box. The real one goes to the platform; tests put in
// a scripted one.
#pragma once

#include <string>

#include "platform/message_box.h"
#include "platform/process.h"

namespace zorvane {

class OperatorInterface {
 public:
  virtual ~OperatorInterface() = default;
  virtual int ShowBox(const platform::BoxRequest& request, platform::Clock& clock) {
    return platform::ShowBox(request, clock);
  }
  virtual std::string AskPassword(const std::string& title) { return platform::AskPassword(title); }
  [[noreturn]] virtual void EndProcessNow(int exitCode) { platform::EndProcessNow(exitCode); }
};

}  // namespace zorvane
