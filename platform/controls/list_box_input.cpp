// A list box's answers to the mouse and the keyboard. A ComboLBox differs in three ways: it
// never takes the focus, its selection follows the pointer, and a release over an item (or a
// press outside) goes to its combo box instead of to a parent.
#include <algorithm>
#include <string>

#include "platform/controls/combo_box.h"
#include "platform/controls/controls.h"
#include "platform/controls/edit_text.h"
#include "platform/controls/list_box.h"
#include "platform/controls/notify.h"
#include "platform/gdi/gdi.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

namespace platform::controls {
namespace {

// Tested before either notification is sent. A drop-down fails it whatever its style, because its
// combo box hears through ComboDropDownDone.
bool Notifies(HWND hwnd, const ListBoxState& s) {
  return !s.combo && (GetWindowLongA(hwnd, GWL_STYLE) & LBS_NOTIFY);
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// The scroll bar under the pointer: scrolls a row or a page at once, or picks up the thumb.
bool PressScrollBar(HWND hwnd, ListBoxState* s, POINT p) {
  const VScrollBar bar = ListScrollBar(hwnd, *s);
  const ScrollPart part = bar.HitTest(p);
  // A press on the bar that hits no part still returns true, so the caller does not go on to look
  // for a row under it. With no bar shown the rectangle is empty, PtInRect fails and the press
  // goes through to the rows.
  if (part == ScrollPart::None) return PtInRect(&bar.bar, p) != 0;
  const int visible = ListVisibleRows(hwnd, *s);
  const int top = s->model.top();
  switch (part) {
    // Targets past either end need no check here, as SetTop clamps them: with top 0, LineUp asks
    // for -1 and stays at 0.
    case ScrollPart::LineUp:
      s->model.SetTop(top - 1, visible);
      break;
    case ScrollPart::LineDown:
      s->model.SetTop(top + 1, visible);
      break;
    case ScrollPart::PageUp:
      s->model.SetTop(top - visible, visible);
      break;
    case ScrollPart::PageDown:
      s->model.SetTop(top + visible, visible);
      break;
    default:
      // Keeps the distance from the thumb's top edge to the pointer, so the thumb does not jump
      // when the drag starts. Pressed at y 50 on a thumb whose top is 42, it holds 8; a move to y
      // 60 then asks for a thumb top of 52.
      s->thumb_grab = p.y - bar.thumb.top;
      break;
  }
  // While this is not None, ListOnMouseMove leaves the selection alone and ListOnButtonUp ends the
  // scroll instead of picking an item.
  s->scroll_pressed = part;
  // A drop-down holds the mouse for as long as it is open already.
  if (!s->combo) SetCapture(hwnd);
  Redraw(hwnd);
  return true;
}

}  // namespace

bool ListSelectByUser(HWND hwnd, ListBoxState* s, int index) {
  if (!s->model.At(index)) return false;
  const bool changed = index != s->model.selection();
  s->model.Select(index);
  s->model.ScrollIntoView(index, ListVisibleRows(hwnd, *s));
  Redraw(hwnd);
  // Comes last because the parent may destroy the list while handling it; after this only the
  // local `changed` is used.
  if (changed && Notifies(hwnd, *s)) NotifyParent(hwnd, LBN_SELCHANGE);
  return changed;
}

int ListNavigate(HWND hwnd, const ListBoxState& s, WPARAM key) {
  const int count = s.model.Count();
  if (count == 0) return -1;
  const int selection = s.model.selection();
  // One row less than fits, but at least 1 so the key still moves in a one-row list. With 8
  // visible rows Page Down goes from item 3 to item 10, or to 9 if the list holds ten items.
  const int page = std::max(1, ListVisibleRows(hwnd, s) - 1);
  int target;
  switch (key) {
    case VK_UP:
      target = selection < 0 ? 0 : selection - 1;
      break;
    case VK_DOWN:
      target = selection < 0 ? 0 : selection + 1;
      break;
    case VK_PRIOR:
      target = selection - page;
      break;
    case VK_NEXT:
      target = selection < 0 ? page : selection + page;
      break;
    case VK_HOME:
      target = 0;
      break;
    case VK_END:
      target = count - 1;
      break;
    default:
      return -1;
  }
  // Brings overshoots back to the ends: Page Up with nothing selected gives -1 - page, which
  // becomes 0. An empty list has returned earlier, so the upper bound is not below 0.
  return std::clamp(target, 0, count - 1);
}

LRESULT ListOnButtonDown(HWND hwnd, ListBoxState* s, POINT p, bool double_click) {
  if (s->combo) {
    RECT client;
    GetClientRect(hwnd, &client);
    if (!PtInRect(&client, p)) {
      ComboDropDownDone(s->combo, ComboOutcome::Cancel);
      return 0;
    }
    if (PressScrollBar(hwnd, s, p)) return 0;
    const int item = ListItemAt(hwnd, *s, p);
    // A press only moves the highlight; the choice is made when the button is released, in
    // ListOnButtonUp.
    if (item >= 0 && item != s->model.selection()) {
      s->model.Select(item);
      Redraw(hwnd);
    }
    return 0;
  }
  SetFocus(hwnd);
  if (PressScrollBar(hwnd, s, p)) return 0;
  const int item = ListItemAt(hwnd, *s, p);
  if (item < 0) return 0;
  if (double_click) {
    ListSelectByUser(hwnd, s, item);
    // Selecting may already have sent LBN_SELCHANGE, whose handler can destroy the window, so
    // IsWindow is checked before the state is read again.
    if (IsWindow(hwnd) && Notifies(hwnd, *s)) NotifyParent(hwnd, LBN_DBLCLK);
    return 0;
  }
  // The flag and the capture are set before selecting, since `s` must not be touched once the
  // parent has been notified.
  s->mouse_selecting = true;
  SetCapture(hwnd);
  ListSelectByUser(hwnd, s, item);
  return 0;
}

LRESULT ListOnMouseMove(HWND hwnd, ListBoxState* s, POINT p) {
  if (s->scroll_pressed == ScrollPart::Thumb) {
    const VScrollBar bar = ListScrollBar(hwnd, *s);
    const int top = bar.PositionForThumbTop(p.y - s->thumb_grab);
    if (top != s->model.top()) {
      s->model.SetTop(top, ListVisibleRows(hwnd, *s));
      Redraw(hwnd);
    }
    return 0;
  }
  if (s->scroll_pressed != ScrollPart::None) return 0;
  if (s->combo) {
    const int item = ListItemAt(hwnd, *s, p);
    if (item >= 0 && item != s->model.selection()) {
      s->model.Select(item);
      Redraw(hwnd);
    }
    return 0;
  }
  if (!s->mouse_selecting) return 0;
  // Dragging above or below the rows walks the selection one row at a time.
  const RECT rows = ListRowsArea(hwnd, *s);
  int item;
  if (p.y < rows.top) {
    item = std::max(0, s->model.selection() - 1);
  } else if (p.y >= rows.bottom) {
    // If the list has been emptied, Count() - 1 gives -1 and nothing is selected.
    item = std::min(s->model.Count() - 1, s->model.selection() + 1);
  } else {
    // Clamping x lets a drag that strays sideways still pick the row at its height; right - 1
    // because PtInRect leaves out the right edge.
    item = ListItemAt(hwnd, *s, POINT{std::clamp<LONG>(p.x, rows.left, rows.right - 1), p.y});
  }
  if (item >= 0) ListSelectByUser(hwnd, s, item);
  return 0;
}

LRESULT ListOnButtonUp(HWND hwnd, ListBoxState* s, POINT p) {
  if (s->scroll_pressed != ScrollPart::None) {
    s->scroll_pressed = ScrollPart::None;
    if (!s->combo) ReleaseCapture();
    Redraw(hwnd);
    return 0;
  }
  if (s->combo) {
    // The release that ends the click opening the list lands outside it and is ignored.
    const int item = ListItemAt(hwnd, *s, p);
    if (item < 0) return 0;
    // Set before the combo box is told, so that the model holds the item released on even if no
    // move came before the release.
    s->model.Select(item);
    ComboDropDownDone(s->combo, ComboOutcome::Accept);
    return 0;
  }
  if (s->mouse_selecting) {
    s->mouse_selecting = false;
    ReleaseCapture();
  }
  return 0;
}

LRESULT ListOnKeyDown(HWND hwnd, ListBoxState* s, WPARAM key) {
  const int target = ListNavigate(hwnd, *s, key);
  if (target >= 0) ListSelectByUser(hwnd, s, target);
  return 0;
}

LRESULT ListOnChar(HWND hwnd, ListBoxState* s, WPARAM code) {
  std::string letter;
  if (code < 0x20 || code == 0x7F || !EditText::AppendUtf8(&letter, static_cast<char32_t>(code))) return 0;
  // The search starts after the selection and wraps, so repeating a letter walks through the items
  // that share it. A single match comes back to itself and sends no LBN_SELCHANGE.
  const int found = s->model.FindPrefix(s->model.selection(), letter);
  if (found >= 0) ListSelectByUser(hwnd, s, found);
  return 0;
}

LRESULT ListOnWheel(HWND hwnd, ListBoxState* s, WPARAM wparam) {
  const int notches = GET_WHEEL_DELTA_WPARAM(wparam) / WHEEL_DELTA;
  if (notches == 0) return 0;
  // Wheel up is positive and lowers the top index, three rows a notch: a delta of 240 is 2 notches
  // and moves top from 10 to 4. The selection stays where it is.
  s->model.SetTop(s->model.top() - notches * 3, ListVisibleRows(hwnd, *s));
  Redraw(hwnd);
  return 0;
}

}  // namespace platform::controls
