/*
 * Keeps strings with one selected index and one top index, and searches them without regard to
 * ASCII case. Insertions and deletions shift the selection so that it stays on the same item. The
 * scrolling calls take the number of visible rows from the caller, because nothing here knows a
 * window. Both searches run through FindFrom and differ only in the match they pass.
 */
#include "platform/controls/list_model.h"

#include <algorithm>
#include <strings.h>

namespace platform::controls {
namespace {

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithFolded(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (Fold(text[i]) != Fold(prefix[i])) return false;
  }
  return true;
}

}  // namespace

const ListItem* ListModel::At(int index) const {
  return index >= 0 && index < Count() ? &items_[static_cast<std::size_t>(index)] : nullptr;
}

ListItem* ListModel::At(int index) {
  return index >= 0 && index < Count() ? &items_[static_cast<std::size_t>(index)] : nullptr;
}

int ListModel::Add(std::string text, bool sorted) {
  if (!sorted) return Insert(-1, std::move(text));
  // upper_bound places a string after those that compare equal, so duplicates keep the order they
  // were added in. It relies on the items being in this order already.
  const auto at = std::upper_bound(items_.begin(), items_.end(), text,
                                   [](const std::string& t, const ListItem& item) {
                                     return strcasecmp(t.c_str(), item.text.c_str()) < 0;
                                   });
  return Insert(static_cast<int>(at - items_.begin()), std::move(text));
}

int ListModel::Insert(int index, std::string text) {
  if (index == -1) index = Count();
  if (index < 0 || index > Count()) return -1;
  items_.insert(items_.begin() + index, ListItem{std::move(text), 0});
  // With item 2 selected, inserting at 2 moves the selection to 3. No selection (-1) is below
  // every valid index and stays.
  if (selection_ >= index) ++selection_;
  return index;
}

bool ListModel::Delete(int index) {
  if (!At(index)) return false;
  items_.erase(items_.begin() + index);
  if (selection_ == index) {
    selection_ = -1;
  } else if (selection_ > index) {
    --selection_;
  }
  // An emptied list gives min(top_, -1), which the outer max turns into 0.
  top_ = std::max(0, std::min(top_, Count() - 1));
  return true;
}

void ListModel::Clear() {
  items_.clear();
  selection_ = -1;
  top_ = 0;
}

bool ListModel::Select(int index) {
  if (index != -1 && !At(index)) {
    selection_ = -1;
    return false;
  }
  selection_ = index;
  return true;
}

void ListModel::SetTop(int top, int visible) {
  // The last top that still fills the rows: 20 items in 8 rows give 12.
  const int highest = std::max(0, Count() - std::max(1, visible));
  top_ = std::max(0, std::min(top, highest));
}

void ListModel::ScrollIntoView(int index, int visible) {
  if (!At(index)) return;
  visible = std::max(1, visible);
  if (index < top_) {
    top_ = index;
  } else if (index >= top_ + visible) {
    // Puts the item on the last row: index 12 with 8 rows gives top 5.
    top_ = index - visible + 1;
  }
}

template <class Match>
int ListModel::FindFrom(int after, Match match) const {
  const int n = Count();
  for (int k = 1; k <= n; ++k) {
    // With 5 items and `after` 3 this visits 4, 0, 1, 2, 3, so the starting item is tried last. An
    // empty list never enters the loop, which keeps n from being a zero divisor.
    const int i = ((after < 0 ? -1 : after) + k) % n;
    if (match(items_[static_cast<std::size_t>(i)].text)) return i;
  }
  return -1;
}

int ListModel::FindExact(int after, std::string_view text) const {
  return FindFrom(after, [&](const std::string& item) {
    return item.size() == text.size() && StartsWithFolded(item, text);
  });
}

int ListModel::FindPrefix(int after, std::string_view text) const {
  return FindFrom(after, [&](const std::string& item) { return StartsWithFolded(item, text); });
}

}  // namespace platform::controls
