#include "platform/dialogs/file_view_model.h"

#include <algorithm>

#include "platform/dialogs/natural_order.h"

namespace platform::dialogs {
namespace {

bool IsAsciiPrefix(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    auto fold = [](char c) {
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
    };
    if (fold(text[i]) != fold(prefix[i])) return false;
  }
  return true;
}

}  // namespace

bool EntryLess(const FolderEntry& a, const FolderEntry& b) {
  const bool a_folder = a.kind == EntryKind::Folder, b_folder = b.kind == EntryKind::Folder;
  if (a_folder != b_folder) return a_folder;
  if (const int order = NaturalCompare(a.display, b.display)) return order < 0;
  return a.name < b.name;
}

void FileViewModel::Clear() {
  entries_.clear();
  shown_.clear();
  matches_.clear();
  selection_ = -1;
  typed_.clear();
}

void FileViewModel::AddSorted(std::vector<FolderEntry> batch) {
  if (batch.empty()) return;
  const int selected = SelectedEntry();
  std::vector<FolderEntry> merged;
  std::vector<bool> matches;
  merged.reserve(entries_.size() + batch.size());
  matches.reserve(merged.capacity());
  int moved_selection = -1;
  std::size_t i = 0, j = 0;
  while (i < entries_.size() || j < batch.size()) {
    const bool take_old = j == batch.size() || (i < entries_.size() && !EntryLess(batch[j], entries_[i]));
    if (take_old) {
      if (static_cast<int>(i) == selected) moved_selection = static_cast<int>(merged.size());
      matches.push_back(matches_[i]);
      merged.push_back(std::move(entries_[i++]));
    } else {
      matches.push_back(filter_.Matches(batch[j].name));
      merged.push_back(std::move(batch[j++]));
    }
  }
  entries_ = std::move(merged);
  matches_ = std::move(matches);
  Reshow(moved_selection);
}

void FileViewModel::SetFilter(FilePatterns patterns) {
  filter_ = std::move(patterns);
  for (std::size_t i = 0; i < entries_.size(); ++i) matches_[i] = filter_.Matches(entries_[i].name);
  Reshow(SelectedEntry());
}

void FileViewModel::SetShowHidden(bool show) {
  if (show == show_hidden_) return;
  show_hidden_ = show;
  Reshow(SelectedEntry());
}

bool FileViewModel::Shows(const FolderEntry& entry) const {
  return show_hidden_ || !entry.hidden;
}

void FileViewModel::Reshow(int selected_entry) {
  shown_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const FolderEntry& e = entries_[i];
    if (Shows(e) && (e.kind == EntryKind::Folder || matches_[i])) shown_.push_back(static_cast<int>(i));
  }
  selection_ = ItemOfEntry(selected_entry);
}

int FileViewModel::SelectedEntry() const {
  return selection_ >= 0 ? shown_[static_cast<std::size_t>(selection_)] : -1;
}

int FileViewModel::ItemOfEntry(int entry) const {
  if (entry < 0) return -1;
  const auto it = std::lower_bound(shown_.begin(), shown_.end(), entry);
  return it != shown_.end() && *it == entry ? static_cast<int>(it - shown_.begin()) : -1;
}

void FileViewModel::ForgetTextWidths() {
  for (const FolderEntry& e : entries_) e.text_width = -1;
}

bool FileViewModel::Select(int item) {
  if (item < -1 || item >= Count()) return false;
  selection_ = item;
  return true;
}

int FileViewModel::FindName(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    if (At(i).name == name) return i;
  }
  return -1;
}

int FileViewModel::FindDisplay(std::string_view display) const {
  for (int i = 0; i < Count(); ++i) {
    if (At(i).display == display) return i;
  }
  return -1;
}

int FileViewModel::FindPrefixFrom(int start, std::string_view prefix) const {
  const int count = Count();
  for (int k = 0; k < count; ++k) {
    const int item = (start + k) % count;
    if (IsAsciiPrefix(At(item).display, prefix)) return item;
  }
  return -1;
}

int FileViewModel::TypeAhead(std::string_view character, std::uint32_t now_ms) {
  if (character.empty() || Count() == 0) return -1;
  const bool fresh = typed_.empty() || now_ms - last_typed_ms_ > kTypeAheadMs;
  last_typed_ms_ = now_ms;
  typed_ = fresh ? std::string(character) : typed_ + std::string(character);
  const int from = std::max(selection_, 0);
  // The same letter again cycles through the items that start with it.
  const bool repeated = typed_.size() > character.size() &&
                        typed_.find_first_not_of(character) == std::string::npos &&
                        typed_.size() % character.size() == 0;
  if (repeated) {
    const int next = FindPrefixFrom((from + 1) % Count(), character);
    if (next >= 0) return next;
  }
  // A new search starts after the selection; a growing prefix may stay on it.
  const int start = fresh && selection_ >= 0 ? (from + 1) % Count() : from;
  return FindPrefixFrom(start, typed_);
}

}  // namespace platform::dialogs
