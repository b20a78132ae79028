/*
 * Drives a converter end to end: the constructor writes the configuration and makes the input
 * folders, Drop places a file by rename, and RunUntilPrinted starts the background server, waits
 * for it, drops the input and polls until done. Archived, ArchivedCopy and Printed read the
 * outcome from the input's Backup folder for the Z period and from the server's done archive.
 */
#include "support/converter_end_to_end.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/fresh_installation.h"
#include "support/programs.h"

namespace testing_support {

namespace {

std::string Sep() { return std::string(1, platform::PathSeparator()); }

}  // namespace

ConverterEndToEnd::ConverterEndToEnd(const std::vector<std::string>& configuration,
                                     const std::vector<std::string>& inputFolders) {
  folder.Write("Zorvane.ini", CrLfLines(configuration));
  for (const std::string& name : inputFolders) platform::MakeDirectory(platform::PathOf(folder / name));
}

void ConverterEndToEnd::Drop(const std::string& input, const std::string& name, const std::string& content) const {
  folder.Write(name + ".part", content);
  ASSERT_TRUE(platform::RenameFile(platform::PathOf(folder / (name + ".part")),
                                   platform::PathOf(folder / (input + Sep() + name))));
}

namespace {

std::string BackupFolder(const std::string& input) {
  return input + Sep() + "Backup" + Sep() + NativeInstallation::kZFolder;
}

}  // namespace

std::vector<std::string> ConverterEndToEnd::Archived(const std::string& input) const {
  return NamesIn(folder / BackupFolder(input));
}

std::string ConverterEndToEnd::ArchivedCopy(const std::string& input) const {
  const std::vector<std::string> names = Archived(input);
  return names.empty() ? "" : folder.Read(BackupFolder(input) + Sep() + names[0]);
}

bool ConverterEndToEnd::Printed(const std::string& input, std::size_t nativeFiles) const {
  // All four must hold at once: one archived input, exactly nativeFiles done files, nothing left
  // to print, and no .conversie entry in Bonuri.
  return Archived(input).size() == 1 && server.Archived("done").size() == nativeFiles && server.FilesLeft().empty() &&
         !folder.Exists("Bonuri" + Sep() + ".conversie");
}

void ConverterEndToEnd::RunUntilPrinted(const std::string& input, const std::string& name, const std::string& content,
                                        const std::function<bool()>& done) {
  BackgroundServer running(folder);
  // Waits up to 20 s for fprwincounter, so the server runs before the file is dropped.
  ASSERT_TRUE(WaitFor([&] { return folder.Exists("fprwincounter"); }, 20000));
  Drop(input, name, content);
  const bool printed = WaitFor(
      done ? done : [&] { return Printed(input); }, 30000);
  platform::SystemClock().SleepMs(1000);
  running.End();
  // The log is shown only on failure, after the server has ended.
  ASSERT_TRUE(printed) << folder.Read("log.log");
}

}  // namespace testing_support
