// The window a tracked pop-up menu is shown in (class "#32768"): a raised box of items, one row
// a string, a thin etched line a separator; the highlighted item in the highlight colours,
// greyed items engraved. The window never takes the focus. Its mouse input decides the
// highlight and the choice; the keys are read by the tracking loop (popup_menu_track.cpp),
// since they go to the focus window, which stays the owner's.
#pragma once

#include <vector>

#include "platform/controls/popup_menu_items.h"
#include "platform/types.h"

namespace platform::controls {

// What the menu on screen shows and how tracking it ended; it lives in the tracking loop, and
// the window finds it through its creation parameter.
struct PopupMenuState {
  HMENU menu = nullptr;
  std::vector<MenuItem> items;
  std::vector<RECT> rects;  // of each item, in client coordinates
  SIZE size{};              // of the whole window
  int hot = -1;             // the highlighted item
  bool done = false;
  UINT chosen = 0;  // the command chosen; 0 when the menu was dismissed
};

// Lays the items out in the default GUI font: fills `state->rects` and `state->size`.
void LayOutPopupMenu(PopupMenuState* state);
// The item under client point `point`, separators included; -1 outside every item.
int PopupMenuItemAt(const PopupMenuState& state, POINT point);
// Where an item's text starts, from the item's left edge.
int PopupMenuTextLeft();
// Ends tracking with item `index` chosen, if it can be chosen.
void ChoosePopupMenuItem(HWND window, PopupMenuState* state, int index);
// Ends tracking with nothing chosen.
void DismissPopupMenu(PopupMenuState* state);
// Highlights item `index` (or nothing for -1) and repaints.
void HighlightPopupMenuItem(HWND window, PopupMenuState* state, int index);

LRESULT CALLBACK PopupMenuProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
void PaintPopupMenu(HWND hwnd, const PopupMenuState& state);

}  // namespace platform::controls
