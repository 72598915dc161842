// The items of a list box (strings with a value each), its selection and its first visible
// item, free of any window. A ComboBox keeps its items in the list box of its drop-down.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform::controls {

struct ListItem {
  std::string text;
  LPARAM data = 0;
};

// Items, the selected index (-1 for none) and the top index, kept consistent as items come
// and go.
class ListModel {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  const ListItem* At(int index) const;
  ListItem* At(int index);

  // Appends, or with `sorted` inserts in order without regard to case; returns the index.
  int Add(std::string text, bool sorted);
  // Inserts before `index` (-1: at the end); returns the index, or -1 when out of range.
  int Insert(int index, std::string text);
  bool Delete(int index);
  void Clear();

  int selection() const { return selection_; }
  // -1 clears the selection; false for any other index out of range (the selection is then
  // cleared, as the platform does).
  bool Select(int index);

  int top() const { return top_; }
  // Sets the first visible item, kept within what `visible` rows allow.
  void SetTop(int top, int visible);
  // Scrolls as little as possible so that `index` is among `visible` rows.
  void ScrollIntoView(int index, int visible);

  // The first item after `after` (wrapping, -1 to start at the top) whose text equals `text`
  // (FindExact) or starts with it (FindPrefix), ignoring case of ASCII letters; -1 if none.
  int FindExact(int after, std::string_view text) const;
  int FindPrefix(int after, std::string_view text) const;

 private:
  template <class Match>
  int FindFrom(int after, Match match) const;

  std::vector<ListItem> items_;
  int selection_ = -1;
  int top_ = 0;
};

}  // namespace platform::controls
