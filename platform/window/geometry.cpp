// Rectangles and coordinate conversion: GetClientRect, GetWindowRect, ScreenToClient,
// ClientToScreen and MapWindowPoints, with mirrored (WS_EX_LAYOUTRTL) client coordinates.
//
// The framework's CWnd::ScreenToClient(RECT*) converts both corners with ScreenToClient below
// and then swaps left and right for a mirrored window; that swap belongs to the framework's
// rectangle form, not to these point operations.
#include <mutex>
#include <utility>

#include "platform/window/user.h"
#include "platform/window/window_tree.h"

using namespace platform::window;

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  if (!rect) return FALSE;
  std::lock_guard lock(Tree().mutex);
  Window* w = Tree().Find(hwnd);
  if (!w) return FALSE;
  *rect = ClientRect(*w);
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  if (!rect) return FALSE;
  std::lock_guard lock(Tree().mutex);
  Window* w = Tree().Find(hwnd);
  if (!w) return FALSE;
  *rect = WindowOnScreen(*w);
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  if (!point) return FALSE;
  std::lock_guard lock(Tree().mutex);
  Window* w = Tree().Find(hwnd);
  if (!w) return FALSE;
  *point = ScreenToClientPoint(*w, *point);
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  if (!point) return FALSE;
  std::lock_guard lock(Tree().mutex);
  Window* w = Tree().Find(hwnd);
  if (!w) return FALSE;
  *point = ClientToScreenPoint(*w, *point);
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  std::lock_guard lock(Tree().mutex);
  Window* source = Tree().Find(from);
  Window* target = Tree().Find(to);
  if ((from && !source) || (to && !target)) return 0;
  for (UINT i = 0; i < count; ++i) {
    POINT p = source ? ClientToScreenPoint(*source, points[i]) : points[i];
    points[i] = target ? ScreenToClientPoint(*target, p) : p;
  }
  const bool mirrored_from = source && IsMirrored(*source);
  const bool mirrored_to = target && IsMirrored(*target);
  if (count == 2 && mirrored_from != mirrored_to) std::swap(points[0].x, points[1].x);
  // The offsets of an unmirrored mapping: low word horizontal, high word vertical.
  POINT origin{0, 0};
  POINT moved = source ? ClientToScreenPoint(*source, origin) : origin;
  moved = target ? ScreenToClientPoint(*target, moved) : moved;
  return MAKELONG(static_cast<WORD>(moved.x), static_cast<WORD>(moved.y));
}
