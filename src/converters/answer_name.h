// The answer files of the Datecs-family converters are named by a pattern setting
// (DATECSRASPUNS, FISCALWIRERASPUNS): a path whose file name, without its extension,
// has "*" for the input file's name without extension and date masks for the time.
#pragma once

#include <string>

#include "platform/clock.h"

namespace zorvane {

struct AnswerName {
  std::string folder;     // the pattern's folder, ending with the separator (empty without one)
  std::string name;       // the expanded name, without extension
  std::string extension;  // the pattern's extension, without its "." (may be empty)

  std::string FileName() const { return extension.empty() ? name : name + "." + extension; }
  std::string Path() const { return folder + FileName(); }
};

// "%yyyy", "%yy", "%mm", "%dd", "%hh", "%ii", "%ss" are replaced by the time, then "*"
// by the name of inputPath without its extension.
AnswerName ExpandAnswerName(const std::string& pattern, const std::string& inputPath, const platform::LocalTime& time);

// The name of a file without its extension, and its extension without the ".".
std::string NameWithoutExtension(const std::string& fileName);
std::string ExtensionOf(const std::string& fileName);

}  // namespace zorvane
