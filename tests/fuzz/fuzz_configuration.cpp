// The text of "Zorvane.ini" and of the two map files, read into the settings without
// touching the disk (the folder work comes back as a list).
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/paths.h"
#include "server/configuration.h"
#include "server/text.h"

namespace {

using namespace zorvane;

const std::string kWorkingFolder = std::string(1, platform::PathSeparator()) + "zorvane" + platform::PathSeparator();

bool EndsWithSeparator(const std::string& text) { return !text.empty() && text.back() == platform::PathSeparator(); }

// A folder setting ends with exactly one separator and is absolute.
void CheckFolder(const std::string& folder) {
  if (folder.empty()) return;
  FUZZ_CHECK(platform::IsAbsolutePathText(folder));
  FUZZ_CHECK(EndsWithSeparator(folder));
  FUZZ_CHECK(folder.size() == 1 || folder[folder.size() - 2] != platform::PathSeparator());
}

// FISCALNET and RASPUNSFOLDER: absolute, without the trailing separator (but the root).
void CheckBareFolder(const std::string& folder) {
  if (folder.empty()) return;
  FUZZ_CHECK(platform::IsAbsolutePathText(folder));
  FUZZ_CHECK(folder.size() == 1 || !EndsWithSeparator(folder));
}

void CheckSettings(const Settings& settings) {
  for (const std::string* folder : {&settings.SERVERDIR, &settings.TREMOL, &settings.FPRWIN, &settings.DATECS,
                                    &settings.ROMPOS, &settings.FISCALWIRE, &settings.DISPLAY, &settings.NOTEDIR}) {
    CheckFolder(*folder);
  }
  for (const std::string& folder : settings.FPRWINN) CheckFolder(folder);
  if (settings.RAPOARTETXT != Settings().RAPOARTETXT) CheckFolder(settings.RAPOARTETXT);
  CheckBareFolder(settings.FISCALNET);
  CheckBareFolder(settings.RASPUNSFOLDER);
  FUZZ_CHECK(std::isfinite(settings.SUMESERVICI));
}

void CheckWork(const std::vector<FolderWork>& work) {
  for (const FolderWork& item : work) {
    FUZZ_CHECK(platform::IsAbsolutePathText(item.folder));
    // The archive folder, whatever the case of an existing one.
    if (item.action == FolderWork::Remove) FUZZ_CHECK(zorvane::Upper(item.folder).ends_with("BACKUP"));
  }
}

bool SameWork(const std::vector<FolderWork>& a, const std::vector<FolderWork>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].action != b[i].action || a[i].folder != b[i].folder || a[i].subfolders != b[i].subfolders) return false;
  }
  return true;
}

template <std::size_t N>
void CheckMap(std::string_view text) {
  std::array<std::string, N> map;
  ApplyMapText(text, map);
  for (const std::string& code : map) {
    FUZZ_CHECK(code.find_first_of("=\nabcdefghijklmnopqrstuvwxyz") == std::string::npos);
    FUZZ_CHECK(code.empty() ||
               (code.front() != ' ' && code.front() != '\t' && code.back() != ' ' && code.back() != '\t'));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  Settings settings;
  const std::vector<FolderWork> work = ApplySettingsText(text, kWorkingFolder, settings);
  CheckSettings(settings);
  CheckWork(work);

  // Each value depends on its own line only: reading the text again changes nothing.
  Settings again = settings;
  ApplySettingsText(text, kWorkingFolder, again);
  FUZZ_CHECK(again == settings);

  // Lines are read one after the other: two halves cut at a line end read like the whole.
  const std::size_t cut = text.find('\n', text.size() / 2);
  if (cut != std::string_view::npos) {
    Settings halves;
    std::vector<FolderWork> halvesWork = ApplySettingsText(text.substr(0, cut), kWorkingFolder, halves);
    const std::vector<FolderWork> second = ApplySettingsText(text.substr(cut + 1), kWorkingFolder, halves);
    halvesWork.insert(halvesWork.end(), second.begin(), second.end());
    FUZZ_CHECK(halves == settings);
    FUZZ_CHECK(SameWork(halvesWork, work));
  }

  CheckMap<10>(text);
  CheckMap<7>(text);
  return 0;
}
