// The pop-up menu window's procedure: painting, and the mouse. Moving over an item highlights
// it; releasing a button over a choosable item chooses it (so a press on the menu, a drag and a
// release choose as well as a click); a press anywhere outside the menu dismisses it, since the
// menu holds the mouse capture while it is tracked.
#include "platform/controls/popup_menu.h"
#include "platform/controls/popup_menu_window.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

namespace platform::controls {
namespace {

PopupMenuState* StateOfMenu(HWND hwnd) {
  return reinterpret_cast<PopupMenuState*>(GetWindowLongPtrA(hwnd, 0));
}

POINT PointOf(LPARAM lparam) { return {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}; }

bool Inside(HWND hwnd, POINT point) {
  RECT client;
  GetClientRect(hwnd, &client);
  return point.x >= client.left && point.x < client.right && point.y >= client.top &&
         point.y < client.bottom;
}

void OnMouseMove(HWND hwnd, PopupMenuState* s, POINT point) {
  const int item = PopupMenuItemAt(*s, point);
  // Outside the items, the highlight stays where the keyboard or the mouse last left it.
  if (item < 0) return;
  HighlightPopupMenuItem(hwnd, s, s->items[static_cast<std::size_t>(item)].IsChoosable() ? item : -1);
}

void OnButtonDown(HWND hwnd, PopupMenuState* s, POINT point) {
  if (!Inside(hwnd, point)) DismissPopupMenu(s);
}

void OnButtonUp(HWND hwnd, PopupMenuState* s, POINT point) {
  const int item = PopupMenuItemAt(*s, point);
  if (item >= 0) ChoosePopupMenuItem(hwnd, s, item);
}

}  // namespace

void HighlightPopupMenuItem(HWND window, PopupMenuState* s, int index) {
  if (s->hot == index) return;
  s->hot = index;
  InvalidateRect(window, nullptr, FALSE);
}

void ChoosePopupMenuItem(HWND, PopupMenuState* s, int index) {
  if (index < 0 || index >= static_cast<int>(s->items.size())) return;
  const MenuItem& item = s->items[static_cast<std::size_t>(index)];
  if (!item.IsChoosable()) return;
  s->chosen = item.id;
  s->done = true;
}

void DismissPopupMenu(PopupMenuState* s) {
  s->chosen = 0;
  s->done = true;
}

LRESULT CALLBACK PopupMenuProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(create ? create->lpCreateParams : nullptr));
  }
  PopupMenuState* s = StateOfMenu(hwnd);
  if (!s) return DefWindowProcA(hwnd, message, wparam, lparam);
  switch (message) {
    case WM_NCDESTROY:
      SetWindowLongPtrA(hwnd, 0, 0);
      return DefWindowProcA(hwnd, message, wparam, lparam);
    case WM_PAINT:
      PaintPopupMenu(hwnd, *s);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case MN_GETHMENU:
      return reinterpret_cast<LRESULT>(s->menu);
    case WM_MOUSEMOVE:
      OnMouseMove(hwnd, s, PointOf(lparam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      OnButtonDown(hwnd, s, PointOf(lparam));
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      OnButtonUp(hwnd, s, PointOf(lparam));
      return 0;
    case WM_CAPTURECHANGED:
      // Someone else took the mouse (another menu, a dialog): this menu cannot go on. The
      // tracking loop's own release at the end comes after the outcome is settled.
      if (!s->done) DismissPopupMenu(s);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

}  // namespace platform::controls
