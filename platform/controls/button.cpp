/*
 * Runs a button from its window messages: mouse, keyboard and focus input change the ButtonState
 * attached to the window, and PaintButton draws from it on the next WM_PAINT. The mouse and Space
 * are tracked as two separate presses that share one pushed look, so ending one leaves the face as
 * the other needs it. Both end in Click, which notifies the parent last. The BM_ messages read or
 * change the same state from code, and of these BM_CLICK alone reaches the parent.
 */
#include "platform/controls/button.h"

#include "platform/controls/control_state.h"
#include "platform/controls/controls.h"
#include "platform/controls/notify.h"
#include "platform/gdi/gdi.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

namespace platform::controls {
namespace {

DWORD TypeOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & BS_TYPEMASK; }
bool IsCheckBox(HWND hwnd) {
  const DWORD type = TypeOf(hwnd);
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

void SetPushed(HWND hwnd, ButtonState* s, bool pushed) {
  // Mouse moves during a press call this again and again; an unchanged look costs no repaint.
  if (s->pushed == pushed) return;
  s->pushed = pushed;
  Redraw(hwnd);
}

// The click itself: an automatic check box toggles, then the parent hears BN_CLICKED. The
// parent may destroy the button meanwhile, so nothing follows the notification.
void Click(HWND hwnd, ButtonState* s) {
  if (TypeOf(hwnd) == BS_AUTOCHECKBOX) {
    s->check = s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    Redraw(hwnd);
  }
  NotifyParent(hwnd, BN_CLICKED);
}

// With the mouse captured, positions outside the client area arrive too and may be negative, hence
// the signed GET_X_LPARAM and GET_Y_LPARAM. PtInRect leaves out the right and bottom edges: a
// client 80 wide accepts x from 0 to 79.
bool Inside(HWND hwnd, LPARAM lparam) {
  RECT client;
  GetClientRect(hwnd, &client);
  return PtInRect(&client, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}) != 0;
}

LRESULT OnButtonDown(HWND hwnd, ButtonState* s) {
  SetFocus(hwnd);
  // Capture keeps moves and the release coming here after the pointer has left the button.
  SetCapture(hwnd);
  s->mouse_down = true;
  SetPushed(hwnd, s, true);
  return 0;
}

LRESULT OnButtonUp(HWND hwnd, ButtonState* s, LPARAM lparam) {
  if (!s->mouse_down) return 0;
  // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise be handled as an
  // abandoned press.
  s->mouse_down = false;
  const bool inside = Inside(hwnd, lparam);
  SetPushed(hwnd, s, s->space_down);
  // The mouse is let go before Click, so the parent's handler does not run while this button still
  // holds it.
  ReleaseCapture();
  if (inside) Click(hwnd, s);
  return 0;
}

LRESULT OnKeyDown(HWND hwnd, ButtonState* s, WPARAM key) {
  // A held key repeats WM_KEYDOWN; space_down lets the first one through and drops the rest.
  if (key != VK_SPACE || s->space_down) return 0;
  s->space_down = true;
  SetPushed(hwnd, s, true);
  return 0;
}

LRESULT OnKeyUp(HWND hwnd, ButtonState* s, WPARAM key) {
  if (key != VK_SPACE || !s->space_down) return 0;
  s->space_down = false;
  SetPushed(hwnd, s, s->mouse_down);
  // With the mouse button still down, the click is left to its release, so overlapping presses
  // give one click, not two.
  if (!s->mouse_down) Click(hwnd, s);
  return 0;
}

LRESULT OnFocus(HWND hwnd, ButtonState* s, bool focused) {
  s->focused = focused;
  if (!focused) {
    // Losing the focus abandons a press made with the keyboard.
    s->space_down = false;
    // A mouse press outlives the loss of focus, because it depends on the capture instead.
    SetPushed(hwnd, s, s->mouse_down);
  }
  Redraw(hwnd);
  if (GetWindowLongA(hwnd, GWL_STYLE) & BS_NOTIFY) NotifyParent(hwnd, focused ? BN_SETFOCUS : BN_KILLFOCUS);
  return 0;
}

LRESULT OnSetStyle(HWND hwnd, WPARAM style, LPARAM redraw) {
  const auto old = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  // Just the type bits change; flags such as BS_LEFTTEXT and BS_NOTIFY stay as they were.
  SetWindowLongA(hwnd, GWL_STYLE, (old & ~BS_TYPEMASK) | (static_cast<DWORD>(style) & BS_TYPEMASK));
  if (LOWORD(static_cast<DWORD_PTR>(redraw))) Redraw(hwnd);
  return 0;
}

// Lets a dialog tell its default push button from the ordinary ones; check boxes answer plain
// DLGC_BUTTON.
LRESULT OnGetDlgCode(HWND hwnd) {
  switch (TypeOf(hwnd)) {
    case BS_DEFPUSHBUTTON:
      return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    default:
      return DLGC_BUTTON;
  }
}

}  // namespace

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) AttachState<ButtonState>(hwnd);
  ButtonState* s = StateOf<ButtonState>(hwnd);
  // Messages sent before WM_NCCREATE or after WM_NCDESTROY find no state and get the default
  // handling.
  if (!s) return DefWindowProcA(hwnd, message, wparam, lparam);
  switch (message) {
    case WM_NCDESTROY:
      DetachState<ButtonState>(hwnd);
      return DefWindowProcA(hwnd, message, wparam, lparam);
    case WM_PAINT:
      PaintButton(hwnd, *s);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers every pixel
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wparam);
      if (LOWORD(static_cast<DWORD_PTR>(lparam))) Redraw(hwnd);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProcA(hwnd, message, wparam, lparam);
      Redraw(hwnd);
      return result;
    }
    case WM_ENABLE:
      Redraw(hwnd);
      return 0;
    case WM_SETFOCUS:
      return OnFocus(hwnd, s, true);
    case WM_KILLFOCUS:
      return OnFocus(hwnd, s, false);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // a quick second click is just another click
      return OnButtonDown(hwnd, s);
    case WM_MOUSEMOVE:
      // Dragging off the button pops the face out and dragging back pushes it in, unless Space
      // holds it in.
      if (s->mouse_down) SetPushed(hwnd, s, Inside(hwnd, lparam) || s->space_down);
      return 0;
    case WM_LBUTTONUP:
      return OnButtonUp(hwnd, s, lparam);
    case WM_CAPTURECHANGED:
      // `lparam` is the window gaining the capture. Losing it to another window, or to none, drops
      // the press without a click.
      if (s->mouse_down && reinterpret_cast<HWND>(lparam) != hwnd) {
        s->mouse_down = false;
        SetPushed(hwnd, s, s->space_down);
      }
      return 0;
    case WM_KEYDOWN:
      return OnKeyDown(hwnd, s, wparam);
    case WM_KEYUP:
      return OnKeyUp(hwnd, s, wparam);
    case WM_GETDLGCODE:
      return OnGetDlgCode(hwnd);
    case BM_GETCHECK:
      return IsCheckBox(hwnd) ? static_cast<LRESULT>(s->check) : 0;
    case BM_SETCHECK: {
      // Anything but BST_CHECKED counts as unchecked, BST_INDETERMINATE included.
      const WPARAM check = wparam == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
      if (IsCheckBox(hwnd) && s->check != check) {
        s->check = check;
        Redraw(hwnd);
      }
      return 0;
    }
    case BM_GETSTATE:
      // The check value and the flags use separate bits: checked, pushed and focused together give
      // 1 | 4 | 8 = 13.
      return static_cast<LRESULT>(s->check | (s->pushed ? BST_PUSHED : 0) |
                                  (s->focused ? BST_FOCUS : 0));
    case BM_SETSTATE:
      SetPushed(hwnd, s, wparam != 0);
      return 0;
    case BM_SETSTYLE:
      return OnSetStyle(hwnd, wparam, lparam);
    case BM_CLICK:
      if (IsWindowEnabled(hwnd)) Click(hwnd, s);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

}  // namespace platform::controls
