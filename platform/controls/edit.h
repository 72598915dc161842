// The "Edit" class, single line: typing (WM_CHAR, one Unicode code point a message, stored as
// UTF-8), Backspace, Delete, arrows (Ctrl for words), Home/End, Shift to select, Ctrl+A to
// select all, the mouse to place the caret or drag a selection, a blinking caret, and text
// wider than the box scrolled so that the caret stays in view. Every change of the text
// notifies EN_UPDATE and EN_CHANGE.
#pragma once

#include <string>

#include "platform/controls/edit_text.h"
#include "platform/types.h"

namespace platform::controls {

// What an edit remembers between messages.
struct EditState {
  EditText model;
  HFONT font = nullptr;
  int scroll = 0;  // pixels of text hidden left of the text area
  bool focused = false;
  bool caret_on = false;  // the blinking caret's phase
  bool mouse_selecting = false;
  bool modified = false;
};

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// Geometry and painting (edit_paint.cpp). The text area is the client area inside the border
// and margins; TextX gives where the character boundary `offset` lies on screen, in client
// coordinates.
RECT EditTextArea(HWND hwnd);
int EditTextX(HWND hwnd, const EditState& state, std::size_t offset);
// The boundary nearest to client x coordinate `x`.
std::size_t EditOffsetAt(HWND hwnd, const EditState& state, int x);
// Scrolls so that the caret is inside the text area.
void EditScrollToCaret(HWND hwnd, EditState* state);
void PaintEdit(HWND hwnd, const EditState& state);

}  // namespace platform::controls
