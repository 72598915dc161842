// What the file view shows, free of any window: the entries of one folder in the view's order,
// which of them pass the filter and the hidden-files choice, the selected item and typing ahead.
// Items are the entries that are shown, counted from 0; the layouts arrange and paint items.
//
// Entries arrive in sorted batches while a folder is read (folder_lister.h); the selection stays
// on its entry as batches are merged in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs/file_patterns.h"
#include "platform/dialogs/folder_entry.h"

namespace platform::dialogs {

class FileViewModel {
 public:
  // Forgets every entry and the selection (a new folder is being read).
  void Clear();
  // Merges a batch sorted by EntryLess.
  void AddSorted(std::vector<FolderEntry> batch);

  void SetFilter(FilePatterns patterns);
  const FilePatterns& filter() const { return filter_; }
  void SetShowHidden(bool show);
  bool show_hidden() const { return show_hidden_; }

  int Count() const { return static_cast<int>(shown_.size()); }
  int EntryCount() const { return static_cast<int>(entries_.size()); }
  const FolderEntry& At(int item) const { return entries_[shown_[static_cast<std::size_t>(item)]]; }

  // The measured name widths belong to a font; a new font forgets them.
  void ForgetTextWidths();

  int selection() const { return selection_; }
  // -1 clears; false (and no change) for an item out of range.
  bool Select(int item);

  // The first item whose name (FindName) or display text (FindDisplay) equals `text`, or -1.
  int FindName(std::string_view name) const;
  int FindDisplay(std::string_view display) const;

  // A typed character: letters typed within kTypeAheadMs of each other make a prefix that
  // selects the first item at or after the selection starting with it (without regard to
  // ASCII case); the same letter typed again steps to the next item starting with it. Returns
  // the item to select, or -1 when none matches.
  static constexpr std::uint32_t kTypeAheadMs = 1000;
  int TypeAhead(std::string_view character, std::uint32_t now_ms);

 private:
  bool Shows(const FolderEntry& entry) const;
  // Rebuilds `shown_`, keeping the selection on the entry it was on (by entry index).
  void Reshow(int selected_entry);
  int SelectedEntry() const;
  int ItemOfEntry(int entry) const;
  int FindPrefixFrom(int start, std::string_view prefix) const;

  std::vector<FolderEntry> entries_;
  std::vector<int> shown_;  // entry indices of the items, in order
  std::vector<bool> matches_;  // per entry: passes the filter
  FilePatterns filter_;
  bool show_hidden_ = false;
  int selection_ = -1;
  std::string typed_;
  std::uint32_t last_typed_ms_ = 0;
};

}  // namespace platform::dialogs
