// Where the previewing open-file dialog puts things: the frame window's size and position, the
// enlarged list box, the controls moved below it, the check box and the preview pane. All of it
// is arithmetic on the screen size (cx × cy pixels) and on rectangles, with no window system.
//
// The fractions are single-precision values (0.9f is 0.89999998), widened to double and
// multiplied in double precision; every product is truncated toward zero. So a 1280-pixel
// screen gets a 1151-pixel frame, not 1152, and the dialog lands on the same pixels always.
//
// On a scaled screen cx and cy stay the screen's own pixels (GetSystemMetrics gives them so), so
// the dialog takes the same share of a 4K screen as of any other, and the room left below the
// list (a fifth of the screen) grows with the screen, as the controls it holds grow with the
// scaled font. The one fixed length, the check box's 20 pixels, is a 96-dpi length and is scaled.
#pragma once

#include "platform/types.h"

namespace vellumark {

// The frame window's width W and height H.
LONG FrameWidth(float width_fraction, int cx);
LONG FrameHeight(float height_fraction, int cy);

// The list box's new size: 65 % of the frame's width less its own left edge (in the dialog's
// client coordinates), and the frame's height less 28 % of the screen's.
LONG ListBoxWidth(LONG frame_width, LONG list_left);
LONG ListBoxHeight(LONG frame_height, int cy);

// The new top of a control that lay `gap` pixels below the list box's bottom before the layout.
LONG TopBelowListBox(LONG frame_height, int cy, LONG gap);

// The "&Preview" check box: a sixth of the screen wide at the frame's right edge, a twelfth of
// the screen's height below the frame's top, 20 pixels high at 96 dpi (`dpi` scales the height,
// not the fractions). `frame` is the frame window's rectangle in the dialog's client coordinates.
RECT CheckBoxRect(const RECT& frame, int cx, int cy, int dpi = 96);

// The preview pane: a square whose side follows from the width fraction (not from the frame's
// actual width), 1.02 sides in from the frame's right edge, a fifth of the screen's height down.
LONG PreviewSide(float width_fraction, int cx);
RECT PreviewRect(const RECT& frame, float width_fraction, int cx, int cy);

// Where the frame window's top-left corner goes on the screen.
POINT FramePosition(float left_fraction, float top_fraction, int cx, int cy);

}  // namespace vellumark
