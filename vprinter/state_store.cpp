#include "vprinter/state_store.h"

#include <algorithm>

#include "vprinter/state_file.h"

namespace vprinter {

PrinterState* StateStore::Current() {
  platform::FileVersion onDisk;
  const bool exists = platform::GetFileVersion(folder_ / kStateFileName, onDisk);
  if (state_ && exists && onDisk == version_) return &*state_;
  // Taken before the read: a file replaced meanwhile has a newer version than this one
  // and is read again at the next call, never missed.
  version_ = exists ? onDisk : platform::FileVersion();
  PrinterState state;
  if (!LoadState(folder_, state)) {
    Forget();
    return nullptr;
  }
  saved_ = state;
  state_ = std::move(state);
  journalText_.clear();
  journalDocs_ = 0;
  return &*state_;
}

bool StateStore::Save() {
  if (!state_ || *state_ == saved_) return true;
  // The text kept serves as long as its documents are still there unchanged.
  const std::vector<Document>& journal = state_->journal;
  if (journal.size() < journalDocs_ ||
      !std::equal(saved_.journal.begin(), saved_.journal.begin() + journalDocs_, journal.begin())) {
    journalText_.clear();
    journalDocs_ = 0;
  }
  journalText_ += SerializeJournal(journal, journalDocs_);
  journalDocs_ = journal.size();
  platform::FileVersion written;
  if (!WriteFileAtomically(folder_, kStateFileName, SerializeState(*state_, journalText_), &written)) {
    Forget();
    return false;
  }
  saved_ = *state_;
  version_ = written;
  return true;
}

void StateStore::Forget() {
  state_.reset();
  saved_ = PrinterState();
  version_ = platform::FileVersion();
  journalText_.clear();
  journalDocs_ = 0;
}

}  // namespace vprinter
