// The "ComboBox" class as a drop-down list (CBS_DROPDOWNLIST): a field showing the selected
// item with an arrow button, and a "ComboLBox" pop-up under it that opens on a click, F4 or
// Alt+Down. While closed, the arrows, Page Up/Down, Home/End and a letter change the selection
// at once; while open they move the highlight, Enter or a click picks it and Escape or a click
// elsewhere closes the list unchanged. The parent hears CBN_DROPDOWN, CBN_SELENDOK or
// CBN_SELENDCANCEL, CBN_CLOSEUP and, when the selection changed, CBN_SELCHANGE.
//
// The items live in the drop-down's list box; CB_ messages are passed on to it.
#pragma once

#include "platform/types.h"

namespace platform::controls {

// What a combo box remembers between messages.
struct ComboState {
  HWND list = nullptr;  // the ComboLBox pop-up
  HFONT font = nullptr;
  int selection = -1;   // the chosen item (the list's highlight may differ while open)
  bool dropped = false;
  bool focused = false;
  int requested_height = 0;  // the height asked for at creation: field plus drop-down
};

LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// How the drop-down closed: the user picked its highlighted item, or dismissed it.
enum class ComboOutcome { Accept, Cancel };
// Called by the drop-down; does nothing when the combo box is not open.
void ComboDropDownDone(HWND combo, ComboOutcome outcome);

// Drop-down handling (combo_drop_down.cpp).
void ComboDrop(HWND hwnd, ComboState* state);
// The field's height for the combo box's font.
int ComboFieldHeight(const ComboState& state);

// Paints the field and its button (combo_box_paint.cpp).
void PaintComboBox(HWND hwnd, const ComboState& state);

}  // namespace platform::controls
