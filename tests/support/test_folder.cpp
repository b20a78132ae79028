/*
 * Each TestFolder makes its own new folder under the system temporary folder and, when destroyed,
 * removes it with everything inside. Its text ends with the separator, so operator/ and the file
 * helpers just append a name. The free functions list a folder, read the single copy a Backup
 * leaves in an archive folder, and start programs from the bin folder and wait for their exit
 * code.
 */
#include "support/test_folder.h"

#include <atomic>
#include <chrono>
#include <random>
#include <regex>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/process.h"

namespace testing_support {

TestFolder::TestFolder() {
  // The counter is shared by every TestFolder of the process, so two folders made within the same
  // clock tick and with the same random draw still get different names, such as
  // zorvane-test-12345678-4321-0 and zorvane-test-12345678-4321-1.
  static std::atomic<int> counter{0};
  std::random_device random;
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  const std::string name = "zorvane-test-" + std::to_string(stamp % 100000000) + "-" +
                           std::to_string(random() % 100000) + "-" + std::to_string(counter++);
  platform::Path folder = platform::TempFolder() / platform::PathOf(name);
  platform::MakeDirectory(folder);
  text_ = platform::Utf8Of(folder) + platform::PathSeparator();
}

TestFolder::~TestFolder() { platform::RemoveTree(platform::PathOf(text_)); }

void TestFolder::Write(const std::string& name, const std::string& bytes) const {
  platform::WriteWholeFile(platform::PathOf(*this / name), bytes);
}

std::string TestFolder::Read(const std::string& name) const {
  std::string bytes;
  platform::ReadWholeFile(platform::PathOf(*this / name), bytes);
  return bytes;
}

bool TestFolder::Exists(const std::string& name) const { return platform::FileExists(platform::PathOf(*this / name)); }

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<platform::DirEntry> entries;
  platform::ListDirectory(platform::PathOf(folder), "*", entries);
  std::vector<std::string> names;
  for (const platform::DirEntry& entry : entries) names.push_back(entry.name);
  return names;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<platform::DirEntry> entries;
  platform::ListDirectory(platform::PathOf(folder), "*", entries);
  std::vector<std::string> names;
  for (const platform::DirEntry& entry : entries)
    if (!entry.isDirectory) names.push_back(entry.name);
  return names;
}

std::string OneArchivedCopy(const std::string& archiveFolder, const std::string& name) {
  const std::vector<std::string> names = NamesIn(archiveFolder);
  // A count such as "<0 files>" makes a comparison of contents fail with the number of entries,
  // rather than reading whichever file happens to be there.
  if (names.size() != 1) return std::string("<").append(std::to_string(names.size())).append(" files>");
  // name becomes part of the pattern, so a '.' in it matches any character. A mismatch fails the
  // test without stopping it, and the content is still returned.
  EXPECT_TRUE(std::regex_match(names[0], std::regex(name + "[0-9]{14}-[0-9]{4}\\.txt"))) << names[0];
  std::string bytes;
  platform::ReadWholeFile(platform::PathOf(archiveFolder + platform::PathSeparator() + names[0]), bytes);
  return bytes;
}

std::string BinFolder() { return platform::ProgramFolderText(); }

std::string ProgramPath(const std::string& name) { return BinFolder() + name; }

int RunAndWait(const std::string& program, const std::vector<std::string>& parameters,
               const std::string& workingFolder) {
  platform::StartOptions options;
  options.wait = true;
  options.hidden = true;
  options.workingFolder = workingFolder;
  int exitCode = -1;
  if (!platform::StartProgram(program, QuoteParameters(parameters), options, &exitCode)) return -1;
  return exitCode;
}

}  // namespace testing_support
