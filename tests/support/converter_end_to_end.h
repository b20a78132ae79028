// The end-to-end tests of the converters: a server installation whose configuration
// names the converter's folders, files dropped into them while the server runs, and
// what they leave in the archive.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/native_installation.h"
#include "support/test_folder.h"

namespace testing_support {

class ConverterEndToEnd : public testing::Test {
 protected:
  // The configuration's lines, and the input folders made for them.
  ConverterEndToEnd(const std::vector<std::string>& configuration, const std::vector<std::string>& inputFolders);

  // Written beside the folder and renamed into it: no scan sees it half written.
  void Drop(const std::string& input, const std::string& name, const std::string& content) const;

  // Names of the files archived in the input folder's Backup for the Z period.
  std::vector<std::string> Archived(const std::string& input) const;
  // The content of the first file archived there (empty when none).
  std::string ArchivedCopy(const std::string& input) const;

  // The file is converted and archived, and its native files (the receipt, and the
  // command files after it) printed and archived as done.
  bool Printed(const std::string& input, std::size_t nativeFiles = 1) const;

  // Runs the server, drops the file and waits until done (by default: Printed) holds,
  // and a second more, in which nothing may be printed again.
  void RunUntilPrinted(const std::string& input, const std::string& name, const std::string& content,
                       const std::function<bool()>& done = nullptr);

  TestFolder folder;
  NativeInstallation server{folder};
};

}  // namespace testing_support
