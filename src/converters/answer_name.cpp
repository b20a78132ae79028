/*
 * Splits an answer-name pattern into folder, name and extension, and expands the name from a time
 * and from the input file's name.
 */
#include "converters/answer_name.h"

#include "platform/paths.h"
#include "server/text.h"

namespace zorvane {

// Without a dot, rfind gives npos and substr keeps the whole name.
std::string NameWithoutExtension(const std::string& fileName) { return fileName.substr(0, fileName.rfind('.')); }

std::string ExtensionOf(const std::string& fileName) {
  const std::size_t dot = fileName.rfind('.');
  return dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
}

AnswerName ExpandAnswerName(const std::string& pattern, const std::string& inputPath, const platform::LocalTime& time) {
  const std::string fileName = platform::FileNameOf(pattern);
  AnswerName answer;
  // Everything before the file name, separator included, is the folder.
  answer.folder = pattern.substr(0, pattern.size() - fileName.size());
  answer.extension = ExtensionOf(fileName);
  // The time first: an input name holding "%mm" stays as it is.
  answer.name = ReplaceAll(platform::FormatTime(time, NameWithoutExtension(fileName)), "*",
                           NameWithoutExtension(platform::FileNameOf(inputPath)));
  return answer;
}

}  // namespace zorvane
