// Changing an automation value to another kind, the way COM's VariantChangeType
// does, but reading and writing numbers with "." whatever the locale: command
// strings and device answers are wire texts, not texts for a person.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/automation.h"

namespace zorvane {

// False when the value has no meaning in the target kind (an object as a number, a
// text that is no number, a number out of the target's range).
bool ChangeVariantType(const platform::Variant& value, platform::Variant::Type type, platform::Variant& converted);

// A whole text read as an integer or a real number with "." as the decimal point
// (spaces around it allowed). False when it is no number.
bool ParseInvariantInteger(std::string_view text, std::int64_t& value);
bool ParseInvariantReal(std::string_view text, double& value);

// The shortest text that reads back as the same double, with "." as the decimal point.
std::string InvariantRealText(double value);

}  // namespace zorvane
