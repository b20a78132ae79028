// The keys of "Zorvane.ini": how each value is read and which setting it fills.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "server/settings.h"

namespace zorvane {

enum class KeyKind {
  Flag,            // present: on; the value is not read
  Integer,         // the number the value starts with
  ComPort,         // an integer after every "COM" (any case) is removed: COM7 and 7 give 7
  Real,            // a decimal number with "."
  Text,            // doubled backslashes collapsed
  PathText,        // a file path: native separators, doubled ones collapsed
  TrimmedPath,     // a file path in native separators, otherwise as written
  MaskList,        // file masks separated by ","
  Folder,          // ends with one separator, prepared with its subfolders, made absolute
  BareFolder,      // like Folder but stored without the trailing separator
  MedLifeFile,     // a file path that also turns MedLife mode on
  DatecsNoBackup,  // deletes the Datecs backup folder when read
  NoEffect,        // accepted for compatibility, changes nothing
};

// A setting reached through a small accessor, so array elements (FPRWIN1..5) fit too.
using TextField = std::string& (*)(Settings&);
using FlagField = bool& (*)(Settings&);
using IntegerField = std::int32_t& (*)(Settings&);
using RealField = double& (*)(Settings&);
using SettingField = std::variant<std::monostate, TextField, FlagField, IntegerField, RealField>;

struct ConfigKey {
  std::string_view name;  // upper case
  KeyKind kind;
  SettingField field;
  std::string_view subfolders;  // folders only: created under the folder, separated by ","
};

// The key of that upper-case name, or nullptr for a key the server does not know.
const ConfigKey* FindConfigKey(std::string_view upperName);

}  // namespace zorvane
