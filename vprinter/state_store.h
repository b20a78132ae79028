// The printer's state as one printer object keeps it between calls. The state file
// is read again only when it is not the file this object last read or wrote: every
// writer replaces it by a rename, so a state written by another process (the
// vprinter tool, another program with the printer loaded) is another file and is
// always seen.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/files.h"
#include "vprinter/model.h"

namespace vprinter {

class StateStore {
 public:
  explicit StateStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The current state, to read and change in place; nullptr when the state file
  // cannot be read or is damaged. A folder without a state gives a fresh printer.
  PrinterState* Current();
  // Writes the state when it differs from the one read or written last; false when
  // it could not be written, and the state is then read again from the file.
  bool Save();
  // Drops the state kept here (changed but not to be saved): the next Current()
  // reads the file.
  void Forget();

 private:
  std::filesystem::path folder_;
  std::optional<PrinterState> state_;
  PrinterState saved_;             // the state as read or written last
  platform::FileVersion version_;  // the file saved_ came from or went to; empty when none
  // The records of saved_.journal's first journalDocs_ documents: documents are only
  // ever added to a journal, so a save serializes the new ones and reuses these once
  // it finds them unchanged.
  std::string journalText_;
  std::size_t journalDocs_ = 0;
};

}  // namespace vprinter
