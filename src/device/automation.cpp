/*
 * Turns command strings into late-bound calls on automation objects. Execute parses the command,
 * reads each part of the object path as a property, then invokes the final member with the
 * requested call kind. Read adds a conversion of the result to the requested type. Failures are
 * kept per thread in lastFailure: callers get a negated code or a zero, empty or null value, and
 * LastAutomationFailure gives the code and description.
 */
#include "device/automation.h"

#include <cmath>
#include <vector>

#include "device/command_string.h"
#include "device/variant_conversion.h"

namespace zorvane {

using platform::InvokeKind;
using platform::Variant;
using Type = Variant::Type;

namespace {

// Kept per thread: a failure on one thread must not show on another.
thread_local AutomationFailure lastFailure;

// Records code and description and returns false, so callers can write return Fail(...) in one
// step.
bool Fail(AutomationFailureCode code, std::string description) {
  lastFailure.code = code;
  lastFailure.description = std::move(description);
  return false;
}

// Executes one command string on object with the given call kind. For a property put
// the command must be an assignment, for the other kinds it must not be one.
bool Execute(const AutomationObject& object, const std::string& command, InvokeKind kind, Variant& result) {
  // Cleared first, so a call that succeeds leaves no earlier failure of this thread visible.
  lastFailure = AutomationFailure();
  if (!object) return Fail(kNoObject, "no object for " + command);
  ParsedCommand parsed;
  std::string error;
  if (!ParseCommandString(command, parsed, error)) return Fail(kBadCommand, error + ": " + command);
  // Example: "zfpType = 1" is accepted only with PropertyPut, and "Reset()" only with Get or
  // Method.
  if (parsed.assignment != (kind == InvokeKind::PropertyPut)) {
    return Fail(kBadCommand,
                (parsed.assignment ? "an assignment cannot be called: " : "not an assignment: ") + command);
  }
  AutomationObject target = object;
  // For "A\B\Go()", A is read on object, B on the result of A, and Go is invoked on B. Each step
  // must give a non-null object.
  for (const std::string& part : parsed.path) {
    std::vector<Variant> none;
    Variant sub;
    if (!target->Invoke(part, InvokeKind::Get, none, sub, error)) return Fail(kInvokeFailed, part + ": " + error);
    if (sub.type != Type::Object || !sub.object) return Fail(kNotAnObject, part + " is not an object: " + command);
    target = sub.object;
  }
  if (!target->Invoke(parsed.member, kind, parsed.arguments, result, error)) {
    return Fail(kInvokeFailed, parsed.member + ": " + error);
  }
  return true;
}

// Runs a read and changes its result to the requested kind.
bool Read(const AutomationObject& object, const std::string& command, Type type, Variant& converted) {
  Variant result;
  if (!Execute(object, command, InvokeKind::Get, result)) return false;
  // The call itself succeeded. Only the result kind does not fit, hence its own code.
  if (!ChangeVariantType(result, type, converted)) return Fail(kConversionFailed, "unexpected result kind: " + command);
  return true;
}

}  // namespace

AutomationObject CreateObjectByProgId(const std::string& progId, bool initialize) {
  lastFailure = AutomationFailure();
  std::string error;
  AutomationObject object = platform::CreateObjectByProgId(progId, initialize, error);
  // The null object is still returned. Fail only records why, for LastAutomationFailure.
  if (!object) Fail(kNoObject, progId + ": " + error);
  return object;
}

void ReleaseObject(AutomationObject& object) { object.reset(); }

int CallMethod(const AutomationObject& object, const std::string& command) {
  Variant result;
  // Success is always 0 here. A failure gives the negated code, such as -4 for kInvokeFailed.
  return Execute(object, command, InvokeKind::Method, result) ? 0 : -lastFailure.code;
}

int WriteProperty(const AutomationObject& object, const std::string& command) {
  Variant result;
  return Execute(object, command, InvokeKind::PropertyPut, result) ? 0 : -lastFailure.code;
}

std::int64_t ReadInteger(const AutomationObject& object, const std::string& command) {
  Variant value;
  return Read(object, command, Type::Int64, value) ? value.integer : 0;
}

double ReadReal(const AutomationObject& object, const std::string& command) {
  Variant value;
  return Read(object, command, Type::Double, value) ? value.real : 0.0;
}

std::string ReadText(const AutomationObject& object, const std::string& command) {
  Variant value;
  return Read(object, command, Type::Text, value) ? value.text : std::string();
}

// Example: an automation date of 25570.5 gives (25570.5 - 25569) × 86400 = 129600 seconds. llround
// takes the nearest whole second.
std::int64_t ReadDate(const AutomationObject& object, const std::string& command) {
  Variant value;
  // A failed read returns 0, the same value as day 25569 at midnight.
  if (!Read(object, command, Type::Date, value)) return 0;
  // An automation date counts days from 1899-12-30; day 25569 is 1970-01-01.
  return std::llround((value.real - 25569.0) * 86400.0);
}

AutomationObject ReadObject(const AutomationObject& object, const std::string& command) {
  Variant value;
  return Read(object, command, Type::Object, value) ? value.object : nullptr;
}

const AutomationFailure& LastAutomationFailure() { return lastFailure; }

}  // namespace zorvane
