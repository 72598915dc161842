// The "ListBox" class: a sunken white field of strings, one selected, scrolled with the wheel,
// the keys (arrows, Page Up/Down, Home/End, a letter for the next item starting with it) and
// its own scroll bar. With LBS_NOTIFY the parent hears LBN_SELCHANGE when the user changes the
// selection and LBN_DBLCLK on a double click.
//
// The same procedure serves "ComboLBox", the drop-down of a ComboBox: a pop-up that follows the
// pointer with its selection and tells its combo box when the user picks an item or clicks
// outside (combo_box.h).
#pragma once

#include "platform/controls/list_model.h"
#include "platform/controls/scroll_bar.h"
#include "platform/types.h"

namespace platform::controls {

// What a list box remembers between messages.
struct ListBoxState {
  ListModel model;
  HFONT font = nullptr;
  bool focused = false;
  bool mouse_selecting = false;  // the left button went down on an item
  ScrollPart scroll_pressed = ScrollPart::None;
  int thumb_grab = 0;      // where in the thumb the pointer holds it
  HWND combo = nullptr;    // for a ComboLBox: the combo box it belongs to
};

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK ComboLBoxProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// The state of a list box or ComboLBox window, or nullptr.
ListBoxState* ListBoxStateOf(HWND list);

// Geometry (list_box_paint.cpp): the rows' area inside the border and beside the scroll bar,
// the row height, how many whole rows fit, and the scroll bar (empty `bar` when not shown).
int ListItemHeight(HFONT font);
RECT ListRowsArea(HWND hwnd, const ListBoxState& state);
int ListVisibleRows(HWND hwnd, const ListBoxState& state);
VScrollBar ListScrollBar(HWND hwnd, const ListBoxState& state);
// The item under client point `p`, or -1.
int ListItemAt(HWND hwnd, const ListBoxState& state, POINT p);
void PaintListBox(HWND hwnd, const ListBoxState& state);

// Input (list_box_input.cpp); each returns the message result.
LRESULT ListOnButtonDown(HWND hwnd, ListBoxState* state, POINT p, bool double_click);
LRESULT ListOnMouseMove(HWND hwnd, ListBoxState* state, POINT p);
LRESULT ListOnButtonUp(HWND hwnd, ListBoxState* state, POINT p);
LRESULT ListOnKeyDown(HWND hwnd, ListBoxState* state, WPARAM key);
LRESULT ListOnChar(HWND hwnd, ListBoxState* state, WPARAM code);
LRESULT ListOnWheel(HWND hwnd, ListBoxState* state, WPARAM wparam);

// Moves the selection the way a user does: scrolls it into view, repaints and, when it
// changed, notifies LBN_SELCHANGE (list boxes with LBS_NOTIFY). Returns whether it changed.
bool ListSelectByUser(HWND hwnd, ListBoxState* state, int index);
// The new selection for a navigation key, or -1 for keys that do not navigate.
int ListNavigate(HWND hwnd, const ListBoxState& state, WPARAM key);

}  // namespace platform::controls
