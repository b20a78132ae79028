#include "server/self_update.h"

#include "platform/files.h"
#include "platform/md5.h"
#include "platform/process.h"
#include "platform/update_script.h"
#include "server/lifecycle.h"

namespace zorvane {

namespace {
constexpr const char* kImage = "zorvane.dat";
constexpr const char* kUpdateImage = "zorvaneupdate.dat";
}  // namespace

bool UpdatePending(Server& server) {
  const platform::Path update = platform::PathOf(server.InWorkingFolder(kUpdateImage));
  if (!platform::FileExists(update)) return false;
  if (platform::Md5OfFile(update) == platform::Md5OfFile(platform::PathOf(server.InWorkingFolder(kImage)))) {
    return false;
  }
  // An image still being copied in would replace the server with a program cut short:
  // it waits for a later start, and this server goes on.
  if (!platform::IsReleasedByWriter(update)) {
    server.log.WriteLog(std::string("Actualizarea amanata: ") + kUpdateImage + " este inca scris");
    return false;
  }
  std::string bytes;
  if (!platform::ReadWholeFile(update, bytes) || !platform::IsWholeProgramImage(bytes)) {
    server.log.WriteLog(std::string("Actualizarea amanata: ") + kUpdateImage + " nu este un program intreg");
    return false;
  }
  return true;
}

std::string WriteUpdateScript(Server& server) {
  const platform::UpdateScript script = platform::SelfUpdateScript();
  const std::string path = server.InWorkingFolder(script.fileName);
  // A script left over from an interrupted update is hidden, and Windows refuses to
  // truncate a hidden file: remove it first.
  platform::ForceDelete(platform::PathOf(path));
  platform::WriteWholeFile(platform::PathOf(path), script.text);
  return path;
}

void ApplyUpdate(Server& server) {
  const platform::UpdateScript script = platform::SelfUpdateScript();
  const platform::Path path = platform::PathOf(WriteUpdateScript(server));
  server.clock.SleepMs(250);
  platform::SetFileAttributes(path, platform::AttrHidden | platform::AttrArchive);
  platform::MakeExecutable(path);

  platform::StartOptions options;
  options.hidden = true;
  options.wait = false;
  options.workingFolder = server.workingFolder;
  platform::StartProgram(script.program, script.parameters, options);

  // Give the script time to start before the image it replaces is released.
  server.clock.SleepMs(250);
  LogServerStop(server, "actualizare");
  server.ui.EndProcessNow(0);
  platform::EndProcessNow(0);  // the server must not go on past an update, whatever ui does
}

}  // namespace zorvane
