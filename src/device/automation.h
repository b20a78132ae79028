// The command-string interpreter: every device operation is one line of text such as
// "SellFreeEx('APA`BUC',1,2.50,1.000,0.00,0)" or "zfpType = 1", turned here into a
// late-bound call on an automation object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/automation.h"

namespace zorvane {

using AutomationObject = std::shared_ptr<platform::Dispatch>;

// Null when the object cannot be created.
AutomationObject CreateObjectByProgId(const std::string& progId, bool initialize);
void ReleaseObject(AutomationObject& object);

// Status: 0 or positive = done, negative = failed.
int CallMethod(const AutomationObject& object, const std::string& command);
int WriteProperty(const AutomationObject& object, const std::string& command);
// Failure values: 0, 0.0, empty text, 0, null.
std::int64_t ReadInteger(const AutomationObject& object, const std::string& command);
double ReadReal(const AutomationObject& object, const std::string& command);
std::string ReadText(const AutomationObject& object, const std::string& command);
std::int64_t ReadDate(const AutomationObject& object, const std::string& command);  // seconds since 1970 (local)
AutomationObject ReadObject(const AutomationObject& object, const std::string& command);

// Why an operation failed. CallMethod and WriteProperty return the negated code.
enum AutomationFailureCode : int {
  kNoFailure = 0,
  kBadCommand = 1,        // the command string does not follow the grammar
  kNoObject = 2,          // no object to call on, or the object could not be created
  kNotAnObject = 3,       // a part of the object path is not an object
  kInvokeFailed = 4,      // unknown member, arguments that do not fit, or an error raised by the member
  kConversionFailed = 5,  // the result does not convert to the requested kind
};

// The last failure of this thread (code and description); the server does not act on it.
struct AutomationFailure {
  int code = 0;
  std::string description;
};
const AutomationFailure& LastAutomationFailure();

}  // namespace zorvane
