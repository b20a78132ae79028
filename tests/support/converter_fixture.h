// A server on a scripted printer (12 Z reports made, so archives go to Z0013; receipt
// number 41) with the native input folder "Bonuri", for the tests of the converters:
// input files written into their folders, and what is queued, archived and logged.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "support/device_fixture.h"

namespace testing_support {

inline std::string Sep() { return std::string(1, platform::PathSeparator()); }

// A relative path written with "/" in the system's own separators.
inline std::string Native(std::string path) {
  for (char& c : path)
    if (c == '/') c = platform::PathSeparator();
  return path;
}

class ConverterFixture : public DeviceFixture {
 protected:
  explicit ConverterFixture(const std::vector<std::string>& inputFolders) {
    platform::MakeDirectory(platform::PathOf(folder / "Bonuri"));
    for (const std::string& name : inputFolders) platform::MakeDirectory(platform::PathOf(folder / name));
    server.settings.SERVERDIR = folder / "Bonuri" + Sep();
    server.device.fiscalized = 1;
    printer->AnswerObject("GetDailyReport", {{"counter", platform::Variant::Int(12)}});
    printer->AnswerInt("GetBonNumber", {41});
  }

  // Writes an input file into a folder of the test; its full path.
  std::string Input(const std::string& input, const std::string& name, const std::string& bytes) {
    folder.Write(input + Sep() + name, bytes);
    return folder / input + Sep() + name;
  }

  std::vector<std::string> Files(const std::string& name) const { return FilesIn(folder / name); }

  // The content of the one file archived for the period Z0013 of an input folder.
  std::string Archived(const std::string& input, const std::string& name) const {
    return OneArchivedCopy(folder / input + Sep() + "Backup" + Sep() + "Z0013", name);
  }

  std::string Log() const { return folder.Read("log.log"); }
  std::string Queued(const std::string& name) const { return folder.Read("Bonuri" + Sep() + name); }
};

}  // namespace testing_support
