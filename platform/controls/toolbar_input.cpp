// A toolbar's answers to the mouse: pressing, tracking and releasing buttons, and following
// the pointer with the raised look of a flat toolbar. The pointer leaving the toolbar is
// noticed by a short timer, since no message says so.
#include "platform/controls/toolbar.h"
#include "platform/gdi/gdi.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

namespace platform::controls {
namespace {

constexpr UINT_PTR kHoverTimer = 1;
constexpr UINT kHoverMs = 100;

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

bool Enabled(const ToolbarState& s, int index) {
  return index >= 0 && (s.buttons[static_cast<std::size_t>(index)].state & TBSTATE_ENABLED);
}

void SetHot(HWND hwnd, ToolbarState* s, int hot) {
  if (!Enabled(*s, hot)) hot = -1;
  if (hot == s->hot) return;
  s->hot = hot;
  if (hot >= 0) {
    SetTimer(hwnd, kHoverTimer, kHoverMs, nullptr);
  } else {
    KillTimer(hwnd, kHoverTimer);
  }
  Redraw(hwnd);
}

}  // namespace

LRESULT ToolbarOnButtonDown(HWND hwnd, ToolbarState* s, POINT p) {
  const int index = ToolbarButtonAt(hwnd, *s, p);
  if (!Enabled(*s, index)) return 0;
  s->pressed = index;
  s->pressed_inside = true;
  SetCapture(hwnd);
  Redraw(hwnd);
  return 0;
}

LRESULT ToolbarOnMouseMove(HWND hwnd, ToolbarState* s, POINT p) {
  const int index = ToolbarButtonAt(hwnd, *s, p);
  if (s->pressed >= 0) {
    const bool inside = index == s->pressed;
    if (inside != s->pressed_inside) {
      s->pressed_inside = inside;
      Redraw(hwnd);
    }
    return 0;
  }
  SetHot(hwnd, s, index);
  return 0;
}

LRESULT ToolbarOnButtonUp(HWND hwnd, ToolbarState* s, POINT p) {
  if (s->pressed < 0) return 0;
  const int index = s->pressed;
  s->pressed = -1;
  ReleaseCapture();
  Redraw(hwnd);
  if (ToolbarButtonAt(hwnd, *s, p) != index || !Enabled(*s, index)) return 0;
  ToolbarButton& button = s->buttons[static_cast<std::size_t>(index)];
  if (button.style & TBSTYLE_CHECK) button.state ^= TBSTATE_CHECKED;
  const auto command = static_cast<WORD>(button.command);
  // The parent may destroy the toolbar while handling the command; nothing follows it.
  if (HWND parent = GetParent(hwnd)) {
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(command, 0), reinterpret_cast<LPARAM>(hwnd));
  }
  return 0;
}

LRESULT ToolbarOnTimer(HWND hwnd, ToolbarState* s) {
  POINT cursor;
  RECT window;
  GetCursorPos(&cursor);
  GetWindowRect(hwnd, &window);
  if (!PtInRect(&window, cursor)) SetHot(hwnd, s, -1);
  return 0;
}

}  // namespace platform::controls
