/*
 * Folds each watch event into one pending change: names collect until an unnamed event, an empty
 * name or a name arriving once 256 are held turns them into Some; Take reports and resets it.
 */
#include "platform/folder_news.h"

namespace platform {

void FolderNews::Note(Change change, const std::string& name) {
  if (change_ == Change::Lost || change_ == Change::Some) return;
  if (change == Change::Named && !name.empty() && names_.size() < FolderWatcher::kMostNames) {
    change_ = Change::Named;
    names_.insert(name);
    return;
  }
  change_ = change == Change::Named ? Change::Some : change;
  names_.clear();
}

FolderNews::Change FolderNews::Take(std::vector<std::string>& names) {
  names.clear();
  const Change change = change_;
  // Lost is never reset here, so every later Take reports it again until the caller watches anew.
  if (change == Change::Lost) return change;
  names.assign(names_.begin(), names_.end());
  change_ = Change::None;
  names_.clear();
  return change;
}

}  // namespace platform
