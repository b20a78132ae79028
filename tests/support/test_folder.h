// A fresh temporary folder per test, removed afterwards, and the running of the
// project's programs from the test's bin folder.
#pragma once

#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/process.h"

namespace testing_support {

class TestFolder {
 public:
  TestFolder();
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  // The folder as a text ending with the separator.
  const std::string& text() const { return text_; }
  platform::Path path() const { return platform::PathOf(text_); }
  // Full path text of a name inside the folder ("a/b.txt" uses "/" or "\" as given).
  std::string operator/(const std::string& name) const { return text_ + name; }

  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;  // empty when missing
  bool Exists(const std::string& name) const;

 private:
  std::string text_;
};

// Names of the entries of a folder, in the order the file system gives them.
std::vector<std::string> NamesIn(const std::string& folder);
// Names of the files (not folders) of a folder.
std::vector<std::string> FilesIn(const std::string& folder);
// The content of the one copy in an archive folder of an input folder's Backup, named
// after the input: name + 14-digit time stamp + "-" + four digits + ".txt" (checked);
// "<N files>" when the folder does not hold exactly one.
std::string OneArchivedCopy(const std::string& archiveFolder, const std::string& name);

// Folder of the test programs and of the built deliverables (build/<preset>/bin/).
std::string BinFolder();
// Name of a deliverable in the bin folder: "zorvane.dat", "zorvane" (+".exe" on Windows), ...
std::string ProgramPath(const std::string& name);
// Runs a program and waits; returns its exit code, or -1 when it could not start.
int RunAndWait(const std::string& program, const std::vector<std::string>& parameters,
               const std::string& workingFolder);
// Quotes parameters for a command line the way the launcher does.
using platform::QuoteParameters;

}  // namespace testing_support
