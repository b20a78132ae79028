/*
 * A Dispatch holding named read-only values. Set and Invoke both lower-case names, so reads ignore
 * case.
 */
#include "vprinter/field_object.h"

#include <cctype>

namespace vprinter {

std::string Lowered(std::string text) {
  // The unsigned char cast keeps bytes above 127 valid input for tolower.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

FieldObject& FieldObject::Set(const std::string& name, platform::Variant value) {
  fields_[Lowered(name)] = std::move(value);
  return *this;
}

bool FieldObject::Invoke(const std::string& member, platform::InvokeKind kind, std::vector<platform::Variant>&,
                         platform::Variant& result, std::string& error) {
  auto it = fields_.find(Lowered(member));
  // Arguments are ignored, and a property put is refused like an unknown member.
  if (it == fields_.end() || kind == platform::InvokeKind::PropertyPut) {
    error = "Unknown member " + member;
    return false;
  }
  result = it->second;
  return true;
}

}  // namespace vprinter
