// The "Button" class: push buttons (BS_PUSHBUTTON, BS_DEFPUSHBUTTON) and check boxes
// (BS_CHECKBOX, BS_AUTOCHECKBOX). A button is clicked by pressing and releasing the left mouse
// button over it, or by Space while it has the focus; a click notifies BN_CLICKED and an
// automatic check box toggles first.
#pragma once

#include "platform/types.h"

namespace platform::controls {

// What a button remembers between messages.
struct ButtonState {
  HFONT font = nullptr;
  WPARAM check = 0;       // BST_CHECKED or BST_UNCHECKED (check boxes only)
  bool pushed = false;    // drawn pressed in
  bool mouse_down = false;
  bool space_down = false;
  bool focused = false;
};

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// Paints the button (button_paint.cpp).
void PaintButton(HWND hwnd, const ButtonState& state);

}  // namespace platform::controls
