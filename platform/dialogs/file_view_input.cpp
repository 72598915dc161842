// The file view's answers to the mouse and the keyboard: a click selects (or clears the
// selection over empty space), a double click opens, the scroll bar scrolls, the wheel moves a
// column or a row a notch, the keys move the selection by the layout's geometry, Backspace asks
// for the folder above, and typed letters select by name.
#include <algorithm>
#include <string>

#include "platform/controls/edit_text.h"
#include "platform/controls/scroll_bar.h"
#include "platform/dialogs/file_view.h"
#include "platform/gdi/gdi.h"
#include "platform/window/messages.h"
#include "platform/window/threads.h"
#include "platform/window/user.h"

namespace platform::dialogs {
namespace {

using controls::ScrollBar;
using controls::ScrollOrientation;
using controls::ScrollPart;

}  // namespace

bool FileView::PressScrollBar(POINT p) {
  if (!has_bar_) return false;
  const RECT bar = ScrollBarRect();
  if (!PtInRect(&bar, p)) return false;
  const bool horizontal = layout_->Axis() == ScrollAxis::Horizontal;
  const RECT view = Viewport();
  const int page = horizontal ? view.right - view.left : view.bottom - view.top;
  const ScrollBar scroll = ScrollBar::LayOut(bar, layout_->Extent(), page, scroll_,
                                             horizontal ? ScrollOrientation::Horizontal
                                                        : ScrollOrientation::Vertical);
  const ScrollPart part = scroll.HitTest(p);
  switch (part) {
    case ScrollPart::LineUp: ScrollTo(scroll_ - layout_->LineStep()); break;
    case ScrollPart::LineDown: ScrollTo(scroll_ + layout_->LineStep()); break;
    case ScrollPart::PageUp: ScrollTo(scroll_ - page); break;
    case ScrollPart::PageDown: ScrollTo(scroll_ + page); break;
    case ScrollPart::Thumb:
      thumb_grab_ = (horizontal ? p.x - scroll.thumb.left : p.y - scroll.thumb.top);
      break;
    case ScrollPart::None:
      return true;
  }
  scroll_pressed_ = static_cast<int>(part);
  SetCapture(hwnd_);
  InvalidateRect(hwnd_, nullptr, FALSE);
  return true;
}

LRESULT FileView::OnButtonDown(POINT p, bool double_click) {
  SetFocus(hwnd_);
  if (PressScrollBar(p)) return 0;
  const int item = ItemAtClient(p);
  SelectByUser(item);
  if (double_click && item >= 0 && IsWindow(hwnd_)) Notify(FVN_ACTIVATE, item);
  return 0;
}

LRESULT FileView::OnMouseMove(POINT p) {
  if (scroll_pressed_ != static_cast<int>(ScrollPart::Thumb)) return 0;
  const bool horizontal = layout_->Axis() == ScrollAxis::Horizontal;
  const RECT view = Viewport();
  const int page = horizontal ? view.right - view.left : view.bottom - view.top;
  const ScrollBar scroll = ScrollBar::LayOut(ScrollBarRect(), layout_->Extent(), page, scroll_,
                                             horizontal ? ScrollOrientation::Horizontal
                                                        : ScrollOrientation::Vertical);
  ScrollTo(scroll.PositionForThumbTop((horizontal ? p.x : p.y) - thumb_grab_));
  return 0;
}

LRESULT FileView::OnButtonUp() {
  if (scroll_pressed_) {
    scroll_pressed_ = 0;
    ReleaseCapture();
    InvalidateRect(hwnd_, nullptr, FALSE);
  }
  return 0;
}

LRESULT FileView::OnWheel(WPARAM wparam) {
  const int notches = GET_WHEEL_DELTA_WPARAM(wparam) / WHEEL_DELTA;
  if (notches != 0) ScrollTo(scroll_ - notches * layout_->LineStep());
  return 0;
}

LRESULT FileView::OnKeyDown(WPARAM key) {
  const int count = model_.Count();
  const int from = model_.selection();
  int to = -1;
  switch (key) {
    case VK_LEFT: to = layout_->Neighbour(from, Move::Left); break;
    case VK_RIGHT: to = layout_->Neighbour(from, Move::Right); break;
    case VK_UP: to = layout_->Neighbour(from, Move::Up); break;
    case VK_DOWN: to = layout_->Neighbour(from, Move::Down); break;
    case VK_PRIOR: to = layout_->Neighbour(from, Move::PageBack); break;
    case VK_NEXT: to = layout_->Neighbour(from, Move::PageForward); break;
    case VK_HOME: to = count > 0 ? 0 : -1; break;
    case VK_END: to = count - 1; break;
    case VK_BACK:
      Notify(FVN_GOUP, -1);
      return 0;
    case VK_F5:
      Refresh();
      return 0;
    default:
      return 0;
  }
  if (to >= 0) SelectByUser(to);
  return 0;
}

LRESULT FileView::OnChar(WPARAM code) {
  std::string typed;
  if (code < 0x20 || code == 0x7F || !controls::EditText::AppendUtf8(&typed, static_cast<char32_t>(code))) {
    return 0;
  }
  const int item = model_.TypeAhead(typed, GetTickCount());
  if (item >= 0) SelectByUser(item);
  return 0;
}

}  // namespace platform::dialogs
