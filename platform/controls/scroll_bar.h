// A scroll bar drawn inside a control's client area (this layer draws no non-client parts),
// vertical or horizontal: its geometry for a range of rows (or pixels, or columns), hit
// testing, the position a dragged thumb stands for, and its classic look (arrow buttons, a
// light track, a raised thumb).
#pragma once

#include "platform/types.h"

namespace platform::controls {

// LineUp and PageUp move towards the start (up, or left on a horizontal bar).
enum class ScrollPart { None, LineUp, LineDown, PageUp, PageDown, Thumb };
enum class ScrollOrientation { Vertical, Horizontal };

// The bar's pieces for `total` rows of which `page` are visible from row `position`. `up` is
// the arrow at the start (top or left), `down` the one at the end.
struct VScrollBar {
  RECT bar{};
  RECT up{};
  RECT down{};
  RECT track{};  // between the arrows
  RECT thumb{};  // empty when everything fits
  int total = 0;
  int page = 0;
  int position = 0;
  ScrollOrientation orientation = ScrollOrientation::Vertical;

  static VScrollBar LayOut(const RECT& bar, int total, int page, int position,
                           ScrollOrientation orientation = ScrollOrientation::Vertical);
  ScrollPart HitTest(POINT point) const;
  // The first row to show when the thumb's start (top, or left) is dragged to `thumb_start`.
  int PositionForThumbTop(int thumb_start) const;
  void Paint(HDC dc, ScrollPart pressed) const;
};
using ScrollBar = VScrollBar;

// The bar's thickness (the platform's SM_CXVSCROLL).
int ScrollBarWidth();

}  // namespace platform::controls
