// The small objects some members return (GetStatus, GetCurrentBonInfo, ...): a
// Dispatch whose properties are fixed named values, read without regard to case.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation.h"

namespace vprinter {

class FieldObject : public platform::Dispatch {
 public:
  FieldObject& Set(const std::string& name, platform::Variant value);
  bool Invoke(const std::string& member, platform::InvokeKind kind, std::vector<platform::Variant>& arguments,
              platform::Variant& result, std::string& error) override;

 private:
  std::map<std::string, platform::Variant> fields_;  // lower-case names
};

std::string Lowered(std::string text);

}  // namespace vprinter
