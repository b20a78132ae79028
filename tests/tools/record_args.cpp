// Stands in for a program that another program starts: writes its working folder and
// its parameters, one per line, to "record_args.txt" in its working folder. The file
// appears whole (written under another name, then renamed), so a test can poll for it.
#include <string>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  const std::string folder = platform::CurrentFolderText();
  std::string text = folder + "\n";
  for (const std::string& parameter : platform::ProgramParameters(argc, argv)) text += parameter + "\n";
  const platform::Path scratch = platform::PathOf(folder + "record_args.tmp");
  const platform::Path result = platform::PathOf(folder + "record_args.txt");
  if (!platform::WriteWholeFile(scratch, text)) return 1;
  platform::ForceDelete(result);
  return platform::RenameFile(scratch, result) ? 0 : 1;
}
