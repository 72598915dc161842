// The "ToolbarWindow32" class: a row of picture buttons drawn from the toolbar's image list.
// Pictures come from TB_ADDBITMAP (the toolbar's standard strips or the application's resource
// table); buttons from TB_ADDBUTTONSA and TB_INSERTBUTTONA. A flat toolbar (TBSTYLE_FLAT)
// raises the button under the pointer; a pressed button sinks; releasing the mouse over the
// button it went down on sends WM_COMMAND with the button's command to the toolbar's parent.
// The toolbar keeps the size it was created with.
//
// Sizes on a scaled screen: the pictures in the bitmaps TB_ADDBITMAP reads are drawn for 96 dpi
// (16 × 16 unless TB_SETBITMAPSIZE says otherwise); each is enlarged as pixel art to the scaled
// size, and the buttons' default size follows. TB_SETBUTTONSIZE and a separator's own width are
// the screen's pixels, as the program sizes them.
#pragma once

#include <vector>

#include "platform/controls/controls.h"
#include "platform/window/scale.h"

namespace platform::controls {

struct ToolbarButton {
  int image = 0;  // image index; a separator's width
  int command = 0;
  BYTE state = 0;
  BYTE style = 0;
  DWORD_PTR data = 0;
  LONG_PTR string = 0;
};

// What a toolbar remembers between messages.
struct ToolbarState {
  std::vector<ToolbarButton> buttons;
  HIMAGELIST images = nullptr;  // made by the first TB_ADDBITMAP, destroyed with the toolbar
  SIZE art{16, 16};                            // a picture in its source bitmap, 96-dpi pixels
  SIZE bitmap{Scaled(16), Scaled(16)};         // a picture on the screen: `art` scaled
  SIZE button{Scaled(16) + Scaled(7), Scaled(16) + Scaled(6)};
  bool button_size_set = false;
  int hot = -1;      // the button under the pointer (flat toolbars)
  int pressed = -1;  // the button the left mouse button went down on
  bool pressed_inside = false;
};

LRESULT CALLBACK ToolbarProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// Geometry: where button `index` lies (empty for hidden buttons and bad indices), and the
// button under client point `p` (-1 for none or a separator).
RECT ToolbarButtonRect(HWND hwnd, const ToolbarState& state, int index);
int ToolbarButtonAt(HWND hwnd, const ToolbarState& state, POINT p);

// TB_ADDBITMAP: adds pictures to the image list; the index of the first, or -1.
LRESULT ToolbarAddBitmap(ToolbarState* state, WPARAM count, const TBADDBITMAP* source);

// Mouse (toolbar_input.cpp).
LRESULT ToolbarOnButtonDown(HWND hwnd, ToolbarState* state, POINT p);
LRESULT ToolbarOnMouseMove(HWND hwnd, ToolbarState* state, POINT p);
LRESULT ToolbarOnButtonUp(HWND hwnd, ToolbarState* state, POINT p);
LRESULT ToolbarOnTimer(HWND hwnd, ToolbarState* state);

void PaintToolbar(HWND hwnd, const ToolbarState& state);

}  // namespace platform::controls
