// A vertical scroll bar drawn inside a control's client area (this layer draws no non-client
// parts): its geometry for a range of rows, hit testing, the row a dragged thumb stands for,
// and its classic look (arrow buttons, a light track, a raised thumb).
#pragma once

#include "platform/types.h"

namespace platform::controls {

enum class ScrollPart { None, LineUp, LineDown, PageUp, PageDown, Thumb };

// The bar's pieces for `total` rows of which `page` are visible from row `position`.
struct VScrollBar {
  RECT bar{};
  RECT up{};
  RECT down{};
  RECT track{};  // between the arrows
  RECT thumb{};  // empty when everything fits
  int total = 0;
  int page = 0;
  int position = 0;

  static VScrollBar LayOut(const RECT& bar, int total, int page, int position);
  ScrollPart HitTest(POINT point) const;
  // The first row to show when the thumb's top is dragged to `thumb_top`.
  int PositionForThumbTop(int thumb_top) const;
  void Paint(HDC dc, ScrollPart pressed) const;
};

// The bar's width (the platform's SM_CXVSCROLL).
int ScrollBarWidth();

}  // namespace platform::controls
