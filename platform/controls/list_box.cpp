/*
 * Runs the window procedures of the list box and of a combo box's drop-down list, which share
 * ListProc. Each procedure attaches a ListBoxState at WM_NCCREATE, and ListProc detaches it at
 * WM_NCDESTROY; while a window has no state, its messages go to DefWindowProcA. Item messages read
 * or change s->model and ask for a repaint after a change that shows, while painting, mouse and
 * key input go to the List functions. A drop-down also keeps its combo box in s->combo, which is
 * told when the mouse capture is lost.
 */
#include "platform/controls/list_box.h"

#include <cstring>

#include "platform/controls/combo_box.h"
#include "platform/controls/control_state.h"
#include "platform/controls/controls.h"
#include "platform/controls/notify.h"
#include "platform/gdi/gdi.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

namespace platform::controls {
namespace {

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// The coordinates are signed: while the mouse is captured, a point left of or above the client
// area is negative.
POINT PointOf(LPARAM lparam) { return {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}; }

bool Sorted(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & LBS_SORT) != 0; }

const char* TextArg(LPARAM lparam) {
  const char* text = reinterpret_cast<const char*>(lparam);
  // A null text pointer counts as an empty string, so the model's functions are not handed null.
  return text ? text : "";
}

LRESULT OnSetCurSel(HWND hwnd, ListBoxState* s, int index) {
  const bool ok = s->model.Select(index);
  s->model.ScrollIntoView(index, ListVisibleRows(hwnd, *s));
  Redraw(hwnd);
  // On the platform -1 asks for no selection, and the answer is LB_ERR then too, whatever Select
  // returned.
  return ok && index >= 0 ? index : LB_ERR;
}

// LB_GETTEXT has no buffer size, as on the platform: the caller sizes the buffer with
// LB_GETTEXTLEN first.
LRESULT OnGetText(const ListBoxState* s, int index, LPARAM lparam) {
  const ListItem* item = s->model.At(index);
  auto* buffer = reinterpret_cast<char*>(lparam);
  if (!item || !buffer) return LB_ERR;
  // The + 1 copies the closing null, which the answer leaves out: "abc" writes 4 bytes and returns
  // 3.
  std::memcpy(buffer, item->text.c_str(), item->text.size() + 1);
  return static_cast<LRESULT>(item->text.size());
}

LRESULT OnGetItemRect(HWND hwnd, const ListBoxState* s, int index, LPARAM lparam) {
  auto* rect = reinterpret_cast<RECT*>(lparam);
  if (!s->model.At(index) || !rect) return LB_ERR;
  const RECT rows = ListRowsArea(hwnd, *s);
  const int height = ListItemHeight(s->font);
  // Items scrolled out of view still get a rectangle, outside the rows area: with rows.top 2,
  // height 16 and top item 5, item 3 starts at 2 + (3 - 5) * 16 = -30.
  const int top = rows.top + (index - s->model.top()) * height;
  *rect = {rows.left, top, rows.right, top + height};
  return LB_OKAY;
}

LRESULT OnFocus(HWND hwnd, ListBoxState* s, bool focused) {
  s->focused = focused;
  Redraw(hwnd);
  NotifyParent(hwnd, focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
  return 0;
}

// The list messages, shared by list boxes and drop-downs.
LRESULT ListProc(HWND hwnd, ListBoxState* s, UINT message, WPARAM wparam, LPARAM lparam) {
  // Many list messages carry an item index here; the cast turns a caller's -1, widened to WPARAM,
  // back into -1.
  const int index = static_cast<int>(wparam);
  switch (message) {
    case WM_NCDESTROY:
      // This is the last message a window gets, so the state ends here and `s` must not be used
      // below.
      DetachState<ListBoxState>(hwnd);
      return DefWindowProcA(hwnd, message, wparam, lparam);
    case WM_PAINT:
      PaintListBox(hwnd, *s);
      return 0;
    case WM_ERASEBKGND:
      // Nonzero says that erasing is done, which leaves the whole client area to WM_PAINT.
      return 1;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wparam);
      // The low word is the sender's wish for a redraw at once; without it the new font shows at
      // the next paint.
      if (LOWORD(static_cast<DWORD_PTR>(lparam))) Redraw(hwnd);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SIZE:
      // A new size changes how many rows fit, so the same top is set again with the new count.
      s->model.SetTop(s->model.top(), ListVisibleRows(hwnd, *s));
      Redraw(hwnd);
      return 0;
    case WM_ENABLE:
      Redraw(hwnd);
      return 0;
    case WM_SETFOCUS:
      return OnFocus(hwnd, s, true);
    case WM_KILLFOCUS:
      return OnFocus(hwnd, s, false);
    case WM_LBUTTONDOWN:
      return ListOnButtonDown(hwnd, s, PointOf(lparam), false);
    case WM_LBUTTONDBLCLK:
      return ListOnButtonDown(hwnd, s, PointOf(lparam), true);
    case WM_MOUSEMOVE:
      return ListOnMouseMove(hwnd, s, PointOf(lparam));
    case WM_LBUTTONUP:
      return ListOnButtonUp(hwnd, s, PointOf(lparam));
    case WM_CAPTURECHANGED:
      // lParam is the window that gains the capture; if it is this one, nothing was lost.
      // Otherwise a drag or a pressed scroll part is dropped, and a drop-down reports Cancel to
      // its combo box.
      if (reinterpret_cast<HWND>(lparam) != hwnd) {
        s->mouse_selecting = false;
        s->scroll_pressed = ScrollPart::None;
        if (s->combo) ComboDropDownDone(s->combo, ComboOutcome::Cancel);
      }
      return 0;
    case WM_MOUSEWHEEL:
      return ListOnWheel(hwnd, s, wparam);
    case WM_KEYDOWN:
      return ListOnKeyDown(hwnd, s, wparam);
    case WM_CHAR:
      return ListOnChar(hwnd, s, wparam);
    case WM_GETDLGCODE:
      // Inside a dialog this brings arrow keys and characters to the list, where they would
      // otherwise move the focus or pick a mnemonic.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LB_ADDSTRING: {
      // LBS_SORT matters only here; LB_INSERTSTRING passes on the caller's index even in a sorted
      // list. The answer tells the caller where the text went.
      const int at = s->model.Add(TextArg(lparam), Sorted(hwnd));
      Redraw(hwnd);
      return at;
    }
    case LB_INSERTSTRING: {
      const int at = s->model.Insert(index, TextArg(lparam));
      Redraw(hwnd);
      return at < 0 ? LB_ERR : at;
    }
    case LB_DELETESTRING:
      if (!s->model.Delete(index)) return LB_ERR;
      // With one item fewer the old top may lie too far down, so it is set again.
      s->model.SetTop(s->model.top(), ListVisibleRows(hwnd, *s));
      Redraw(hwnd);
      return s->model.Count();
    case LB_RESETCONTENT:
      s->model.Clear();
      Redraw(hwnd);
      return 0;
    case LB_SETCURSEL:
      return OnSetCurSel(hwnd, s, index);
    case LB_GETCURSEL:
      return s->model.selection();
    case LB_GETTEXT:
      return OnGetText(s, index, lparam);
    case LB_GETTEXTLEN:
      return s->model.At(index) ? static_cast<LRESULT>(s->model.At(index)->text.size()) : LB_ERR;
    case LB_GETCOUNT:
      return s->model.Count();
    case LB_GETTOPINDEX:
      return s->model.top();
    case LB_SETTOPINDEX:
      if (!s->model.At(index)) return LB_ERR;
      s->model.SetTop(index, ListVisibleRows(hwnd, *s));
      Redraw(hwnd);
      return 0;
    case LB_GETITEMRECT:
      return OnGetItemRect(hwnd, s, index, lparam);
    case LB_GETITEMDATA:
      // As on the platform, stored data of -1 looks the same as the answer for a bad index.
      return s->model.At(index) ? s->model.At(index)->data : LB_ERR;
    case LB_SETITEMDATA:
      if (!s->model.At(index)) return LB_ERR;
      s->model.At(index)->data = lparam;
      return 0;
    case LB_GETITEMHEIGHT:
      return ListItemHeight(s->font);
    case LB_FINDSTRINGEXACT:
      return s->model.FindExact(index, TextArg(lparam));
    default:
      return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

}  // namespace

// IsWindow comes first, so the handle of a destroyed list gives null without a state lookup.
ListBoxState* ListBoxStateOf(HWND list) { return IsWindow(list) ? StateOf<ListBoxState>(list) : nullptr; }

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Attaching comes before the lookup, so WM_NCCREATE itself already finds the state. Messages
  // that arrive earlier, as WM_GETMINMAXINFO can, find none.
  if (message == WM_NCCREATE) AttachState<ListBoxState>(hwnd);
  ListBoxState* s = StateOf<ListBoxState>(hwnd);
  if (!s) return DefWindowProcA(hwnd, message, wparam, lparam);
  return ListProc(hwnd, s, message, wparam, lparam);
}

// The drop-down is created by its combo box, which passes itself as the creation parameter.
LRESULT CALLBACK ComboLBoxProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    ListBoxState* s = AttachState<ListBoxState>(hwnd);
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    s->combo = create ? static_cast<HWND>(create->lpCreateParams) : nullptr;
  }
  ListBoxState* s = StateOf<ListBoxState>(hwnd);
  if (!s) return DefWindowProcA(hwnd, message, wparam, lparam);
  switch (message) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;  // clicking the list leaves the focus on the combo box
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Stopping these here keeps OnFocus from marking the drop-down as focused and from sending
      // focus notifications to its parent.
      return 0;
    default:
      return ListProc(hwnd, s, message, wparam, lparam);
  }
}

}  // namespace platform::controls
