#include "platform/controls/toolbar.h"

#include <algorithm>

#include "platform/controls/control_state.h"
#include "platform/controls/image_list.h"
#include "platform/gdi/gdi.h"
#include "platform/window/messages.h"
#include "platform/window/scale.h"
#include "platform/window/user.h"

namespace platform::controls {
namespace {

constexpr int kSeparatorWidth = 8;  // 96-dpi pixels, when the separator names none

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

POINT PointOf(LPARAM lparam) { return {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}; }

ToolbarButton FromRecord(const TBBUTTON& b) {
  return ToolbarButton{b.iBitmap, b.idCommand, b.fsState, b.fsStyle, b.dwData, b.iString};
}

int IndexOfCommand(const ToolbarState* s, WPARAM command) {
  for (std::size_t i = 0; i < s->buttons.size(); ++i) {
    if (s->buttons[i].command == static_cast<int>(command)) return static_cast<int>(i);
  }
  return -1;
}

ToolbarButton* ButtonOfCommand(ToolbarState* s, WPARAM command) {
  const int i = IndexOfCommand(s, command);
  return i < 0 ? nullptr : &s->buttons[static_cast<std::size_t>(i)];
}

LRESULT AddButtons(HWND hwnd, ToolbarState* s, WPARAM count, LPARAM lparam) {
  const auto* records = reinterpret_cast<const TBBUTTON*>(lparam);
  if (!records) return FALSE;
  for (WPARAM i = 0; i < count; ++i) s->buttons.push_back(FromRecord(records[i]));
  Redraw(hwnd);
  return TRUE;
}

// Inserts before `index`; an index past the end appends.
LRESULT InsertButton(HWND hwnd, ToolbarState* s, WPARAM index, LPARAM lparam) {
  const auto* record = reinterpret_cast<const TBBUTTON*>(lparam);
  if (!record) return FALSE;
  const auto at = std::min(static_cast<std::size_t>(static_cast<int>(index) < 0 ? s->buttons.size() : index),
                           s->buttons.size());
  s->buttons.insert(s->buttons.begin() + static_cast<std::ptrdiff_t>(at), FromRecord(*record));
  s->hot = s->pressed = -1;
  Redraw(hwnd);
  return TRUE;
}

LRESULT DeleteButton(HWND hwnd, ToolbarState* s, WPARAM index) {
  if (index >= s->buttons.size()) return FALSE;
  s->buttons.erase(s->buttons.begin() + static_cast<std::ptrdiff_t>(index));
  s->hot = s->pressed = -1;
  Redraw(hwnd);
  return TRUE;
}

LRESULT GetButton(const ToolbarState* s, WPARAM index, LPARAM lparam) {
  auto* out = reinterpret_cast<TBBUTTON*>(lparam);
  if (!out || index >= s->buttons.size()) return FALSE;
  const ToolbarButton& b = s->buttons[index];
  *out = TBBUTTON{};
  out->iBitmap = b.image;
  out->idCommand = b.command;
  out->fsState = b.state;
  out->fsStyle = b.style;
  out->dwData = b.data;
  out->iString = b.string;
  return TRUE;
}

LRESULT GetRect(HWND hwnd, const ToolbarState* s, int index, LPARAM lparam) {
  auto* out = reinterpret_cast<RECT*>(lparam);
  if (!out || index < 0) return FALSE;
  const RECT r = ToolbarButtonRect(hwnd, *s, index);
  if (IsRectEmpty(&r)) return FALSE;
  *out = r;
  return TRUE;
}

// Sets or clears state bits of the button with `command`.
LRESULT ChangeState(HWND hwnd, ToolbarState* s, WPARAM command, BYTE bits, bool on) {
  ToolbarButton* b = ButtonOfCommand(s, command);
  if (!b) return FALSE;
  b->state = static_cast<BYTE>(on ? (b->state | bits) : (b->state & ~bits));
  Redraw(hwnd);
  return TRUE;
}

LRESULT SetBitmapSize(ToolbarState* s, LPARAM lparam) {
  // Pictures already in the list keep their size, so the size is fixed once there are some.
  if (ImageList_GetImageCount(s->images) > 0) return FALSE;
  const int cx = LOWORD(static_cast<DWORD_PTR>(lparam)), cy = HIWORD(static_cast<DWORD_PTR>(lparam));
  if (cx <= 0 || cy <= 0) return FALSE;
  if (s->images) DestroyImageList(s->images);
  s->images = nullptr;
  s->art = {cx, cy};
  s->bitmap = {Scaled(cx), Scaled(cy)};
  if (!s->button_size_set) s->button = {s->bitmap.cx + Scaled(7), s->bitmap.cy + Scaled(6)};
  return TRUE;
}

LRESULT SetButtonSize(HWND hwnd, ToolbarState* s, LPARAM lparam) {
  const int cx = LOWORD(static_cast<DWORD_PTR>(lparam)), cy = HIWORD(static_cast<DWORD_PTR>(lparam));
  if (cx <= 0 || cy <= 0) return FALSE;
  s->button = {cx, cy};
  s->button_size_set = true;
  Redraw(hwnd);
  return TRUE;
}

}  // namespace

RECT ToolbarButtonRect(HWND hwnd, const ToolbarState& s, int index) {
  if (index < 0 || index >= static_cast<int>(s.buttons.size())) return RECT{};
  const int top = (GetWindowLongA(hwnd, GWL_STYLE) & CCS_NODIVIDER) ? 0 : 2 * Scaled(1);
  int x = 0;
  for (int i = 0; i <= index; ++i) {
    const ToolbarButton& b = s.buttons[static_cast<std::size_t>(i)];
    if (b.state & TBSTATE_HIDDEN) {
      if (i == index) return RECT{};
      continue;
    }
    const int width = (b.style & TBSTYLE_SEP) ? (b.image > 0 ? b.image : Scaled(kSeparatorWidth)) : s.button.cx;
    if (i == index) return RECT{x, top, x + width, top + s.button.cy};
    x += width;
  }
  return RECT{};
}

int ToolbarButtonAt(HWND hwnd, const ToolbarState& s, POINT p) {
  for (int i = 0; i < static_cast<int>(s.buttons.size()); ++i) {
    const RECT r = ToolbarButtonRect(hwnd, s, i);
    if (PtInRect(&r, p)) return (s.buttons[static_cast<std::size_t>(i)].style & TBSTYLE_SEP) ? -1 : i;
  }
  return -1;
}

LRESULT CALLBACK ToolbarProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) AttachState<ToolbarState>(hwnd);
  ToolbarState* s = StateOf<ToolbarState>(hwnd);
  if (!s) return DefWindowProcA(hwnd, message, wparam, lparam);
  switch (message) {
    case WM_NCDESTROY:
      if (s->images) DestroyImageList(s->images);
      DetachState<ToolbarState>(hwnd);
      return DefWindowProcA(hwnd, message, wparam, lparam);
    case WM_PAINT:
      PaintToolbar(hwnd, *s);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return ToolbarOnButtonDown(hwnd, s, PointOf(lparam));
    case WM_MOUSEMOVE:
      return ToolbarOnMouseMove(hwnd, s, PointOf(lparam));
    case WM_LBUTTONUP:
      return ToolbarOnButtonUp(hwnd, s, PointOf(lparam));
    case WM_CAPTURECHANGED:
      if (s->pressed >= 0 && reinterpret_cast<HWND>(lparam) != hwnd) {
        s->pressed = -1;
        Redraw(hwnd);
      }
      return 0;
    case WM_TIMER:
      return ToolbarOnTimer(hwnd, s);
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case TB_BUTTONSTRUCTSIZE:
      return 0;  // one record layout only
    case TB_ADDBITMAP:
      return ToolbarAddBitmap(s, wparam, reinterpret_cast<const TBADDBITMAP*>(lparam));
    case TB_ADDBUTTONSA:
      return AddButtons(hwnd, s, wparam, lparam);
    case TB_INSERTBUTTONA:
      return InsertButton(hwnd, s, wparam, lparam);
    case TB_DELETEBUTTON:
      return DeleteButton(hwnd, s, wparam);
    case TB_BUTTONCOUNT:
      return static_cast<LRESULT>(s->buttons.size());
    case TB_GETBUTTON:
      return GetButton(s, wparam, lparam);
    case TB_COMMANDTOINDEX:
      return IndexOfCommand(s, wparam);
    case TB_GETITEMRECT:
      return GetRect(hwnd, s, static_cast<int>(wparam), lparam);
    case TB_GETRECT:
      return GetRect(hwnd, s, IndexOfCommand(s, wparam), lparam);
    case TB_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(s->images);
    case TB_SETBITMAPSIZE:
      return SetBitmapSize(s, lparam);
    case TB_SETBUTTONSIZE:
      return SetButtonSize(hwnd, s, lparam);
    case TB_GETBUTTONSIZE:
      return MAKELONG(static_cast<WORD>(s->button.cx), static_cast<WORD>(s->button.cy));
    case TB_ENABLEBUTTON:
      return ChangeState(hwnd, s, wparam, TBSTATE_ENABLED, LOWORD(static_cast<DWORD_PTR>(lparam)) != 0);
    case TB_CHECKBUTTON:
      return ChangeState(hwnd, s, wparam, TBSTATE_CHECKED, LOWORD(static_cast<DWORD_PTR>(lparam)) != 0);
    case TB_ISBUTTONENABLED: {
      const ToolbarButton* b = ButtonOfCommand(s, wparam);
      return b && (b->state & TBSTATE_ENABLED) ? TRUE : FALSE;
    }
    case TB_ISBUTTONCHECKED: {
      const ToolbarButton* b = ButtonOfCommand(s, wparam);
      return b && (b->state & TBSTATE_CHECKED) ? TRUE : FALSE;
    }
    case TB_GETSTATE: {
      const ToolbarButton* b = ButtonOfCommand(s, wparam);
      return b ? b->state : -1;
    }
    case TB_SETSTATE: {
      ToolbarButton* b = ButtonOfCommand(s, wparam);
      if (!b) return FALSE;
      b->state = static_cast<BYTE>(LOWORD(static_cast<DWORD_PTR>(lparam)));
      Redraw(hwnd);
      return TRUE;
    }
    default:
      return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

}  // namespace platform::controls
