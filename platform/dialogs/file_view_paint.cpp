// The file view's geometry and painting: the viewport inside the sunken edge, the scroll bar
// along the layout's axis when the items do not fit, and the visible items painted by the
// layout over the window colour.
#include <algorithm>

#include "platform/controls/paint_buffer.h"
#include "platform/controls/scroll_bar.h"
#include "platform/controls/theme.h"
#include "platform/dialogs/file_view.h"
#include "platform/gdi/gdi.h"
#include "platform/window/messages.h"
#include "platform/window/scale.h"
#include "platform/window/user.h"

namespace platform::dialogs {
namespace {

using controls::ScrollBar;
using controls::ScrollOrientation;
using controls::ScrollPart;

int BorderOf(HWND hwnd) {
  const bool border = (GetWindowLongA(hwnd, GWL_STYLE) & WS_BORDER) ||
                      (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  return border ? GetSystemMetrics(SM_CXEDGE) : 0;
}

RECT Inner(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  const int b = BorderOf(hwnd);
  InflateRect(&r, -b, -b);
  r.right = std::max(r.left, r.right);
  r.bottom = std::max(r.top, r.bottom);
  return r;
}

SIZE SizeOf(const RECT& r) { return {r.right - r.left, r.bottom - r.top}; }

}  // namespace

RECT FileView::Viewport() const {
  RECT r = Inner(hwnd_);
  if (has_bar_) {
    if (layout_->Axis() == ScrollAxis::Horizontal) {
      r.bottom = std::max(r.top, r.bottom - controls::ScrollBarWidth());
    } else {
      r.right = std::max(r.left, r.right - controls::ScrollBarWidth());
    }
  }
  return r;
}

RECT FileView::ScrollBarRect() const {
  if (!has_bar_) return RECT{};
  const RECT inner = Inner(hwnd_), view = Viewport();
  if (layout_->Axis() == ScrollAxis::Horizontal) return {inner.left, view.bottom, inner.right, inner.bottom};
  return {view.right, inner.top, inner.right, inner.bottom};
}

int FileView::ScrollRange() const {
  const SIZE view = SizeOf(Viewport());
  const int length = layout_->Axis() == ScrollAxis::Horizontal ? view.cx : view.cy;
  return std::max(0, layout_->Extent() - length);
}

void FileView::FitItems() {
  // Without a bar first; if the items overflow, again with the bar's room taken away (which may
  // itself add a column or a row of overflow).
  has_bar_ = false;
  layout_->Arrange(SizeOf(Viewport()));
  if (ScrollRange() > 0) {
    has_bar_ = true;
    layout_->Arrange(SizeOf(Viewport()));
  }
  scroll_ = std::clamp(scroll_, 0, ScrollRange());
}

void FileView::Arrange() {
  FitItems();
  const RECT view = Viewport();
  const bool horizontal = layout_->Axis() == ScrollAxis::Horizontal;
  const RECT content = horizontal ? RECT{scroll_, 0, scroll_ + view.right - view.left, view.bottom - view.top}
                                  : RECT{0, scroll_, view.right - view.left, scroll_ + view.bottom - view.top};
  const auto [first, last] = layout_->ItemsIn(content);
  layout_->VisibleItems(first, last);
}

void FileView::ScrollTo(int position) {
  position = std::clamp(position, 0, ScrollRange());
  if (position == scroll_) return;
  scroll_ = position;
  Arrange();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

int FileView::ScrollShowing(int item) const {
  if (item < 0 || item >= model_.Count()) return scroll_;
  const RECT r = layout_->ItemRect(item);
  const RECT view = Viewport();
  const bool horizontal = layout_->Axis() == ScrollAxis::Horizontal;
  const int start = horizontal ? r.left : r.top, end = horizontal ? r.right : r.bottom;
  const int length = horizontal ? view.right - view.left : view.bottom - view.top;
  if (start < scroll_) return start;
  if (end > scroll_ + length) return std::min(start, end - length);
  return scroll_;
}

void FileView::ScrollIntoView(int item) { ScrollTo(ScrollShowing(item)); }

RECT FileView::ItemClientRect(int item) const {
  RECT r = layout_->ItemRect(item);
  const RECT view = Viewport();
  if (layout_->Axis() == ScrollAxis::Horizontal) {
    OffsetRect(&r, view.left - scroll_, view.top);
  } else {
    OffsetRect(&r, view.left, view.top - scroll_);
  }
  return r;
}

int FileView::ItemAtClient(POINT p) const {
  const RECT view = Viewport();
  if (!PtInRect(&view, p)) return -1;
  const bool horizontal = layout_->Axis() == ScrollAxis::Horizontal;
  const POINT content{p.x - view.left + (horizontal ? scroll_ : 0), p.y - view.top + (horizontal ? 0 : scroll_)};
  return layout_->ItemAt(content);
}

void FileView::PaintEmpty(HDC dc, const RECT& viewport) const {
  const char* text = lister_ ? "Reading the folder..."
                     : model_.EntryCount() == 0 ? "This folder is empty."
                                                : "No items match the filter.";
  RECT r = viewport;
  r.top += Scaled(8);
  HGDIOBJ old = SelectObject(dc, Font());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawTextA(dc, text, -1, &r, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
}

void FileView::Paint() {
  controls::PaintBuffer paint(hwnd_);
  HDC dc = paint.dc();
  FillRect(dc, &paint.client(), GetSysColorBrush(COLOR_WINDOW));
  const RECT view = Viewport();
  const bool horizontal = layout_->Axis() == ScrollAxis::Horizontal;
  const RECT content = horizontal ? RECT{scroll_, 0, scroll_ + view.right - view.left, view.bottom - view.top}
                                  : RECT{0, scroll_, view.right - view.left, scroll_ + view.bottom - view.top};
  if (model_.Count() == 0) {
    PaintEmpty(dc, view);
  } else {
    const auto [first, last] = layout_->ItemsIn(content);
    const int focus_item = std::max(model_.selection(), 0);
    // Only the items in the update reach the window, so only they are painted: a cell whose
    // picture arrived is painted alone.
    RECT needed;
    if (!IntersectRect(&needed, &view, &paint.update())) needed = RECT{};
    for (int item = std::max(first, 0); item <= last; ++item) {
      const RECT r = ItemClientRect(item);
      RECT visible;
      if (!IntersectRect(&visible, &r, &needed)) continue;
      ItemLook look;
      look.selected = item == model_.selection();
      look.focused = focused_ && item == focus_item;
      layout_->PaintItem(dc, item, r, look);
    }
  }
  if (has_bar_) {
    const RECT bar = ScrollBarRect();
    const SIZE size = SizeOf(view);
    const ScrollBar scroll = ScrollBar::LayOut(
        bar, layout_->Extent(), horizontal ? size.cx : size.cy, scroll_,
        horizontal ? ScrollOrientation::Horizontal : ScrollOrientation::Vertical);
    scroll.Paint(dc, static_cast<ScrollPart>(scroll_pressed_));
  }
  // The edge comes last, over anything that reached it.
  if (BorderOf(hwnd_) > 0) {
    RECT frame = paint.client();
    controls::SunkenEdge(dc, &frame);
  }
}

}  // namespace platform::dialogs
