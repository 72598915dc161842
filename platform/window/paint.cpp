// Update regions and painting: InvalidateRect, ValidateRect, GetUpdateRect, UpdateWindow,
// BeginPaint and EndPaint. WM_PAINT itself is synthesised by the queue (message_retrieval.cpp)
// while a window's update region is not empty.
#include <mutex>

#include "platform/backend/display_backend.h"
#include "platform/gdi/window_dc.h"
#include "platform/window/internal.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"
#include "platform/window/window_query.h"
#include "platform/window/window_tree.h"

namespace platform::window {

// The caller holds the tree lock, and `screen` is in screen coordinates. The part inside the
// client area is stored relative to the client's corner: with the client at (100, 50), a hit of
// {110, 60, 150, 90} becomes {10, 10, 50, 40}. Children receive `hit` rather than `screen`, so
// each level can only narrow the area.
void InvalidateScreenLocked(Window* window, const RECT& screen, bool erase) {
  if (!(window->style & WS_VISIBLE)) return;
  const RECT client = ClientOnScreen(*window);
  const RECT hit = Intersect(screen, client);
  if (IsEmpty(hit)) return;
  // The update region is a single rectangle, so two distant invalidations also cover what lies
  // between them. A pending erase survives a later call that asks for none.
  Tree().SetUpdate(window, Union(window->update, Offset(hit, -client.left, -client.top)),
                   window->erase || erase);
  {
    // WM_PAINT is never posted, so a thread asleep on its queue has to be woken to notice the new
    // region. The queue's lock nests inside the tree lock here; taking the two in the opposite
    // order elsewhere could deadlock.
    std::lock_guard lock(window->queue->mutex);
    window->queue->Wake();
  }
  // Drawing is not clipped around children, so what the parent repaints the children must
  // repaint over again.
  for (Window* child : window->children) InvalidateScreenLocked(child, hit, erase);
}

// `rect` is in the window's own client coordinates, and null stands for the whole client area. A
// window that is not showing gathers no update region.
void InvalidateLocked(Window* window, const RECT* rect, bool erase) {
  if (!IsShowing(*window)) return;
  const RECT client = ClientOnScreen(*window);
  const RECT screen = rect ? Offset(*rect, client.left, client.top) : client;
  InvalidateScreenLocked(window, screen, erase);
}

// Goes through the whole subtree, hidden children included, and drops pending erases along with
// the regions. The caller holds the tree lock.
void ClearUpdateLocked(Window* window) {
  Tree().SetUpdate(window, RECT{}, false);
  for (Window* child : window->children) ClearUpdateLocked(child);
}

// Children draw into their top-level window's surface, so origin and clip are both relative to
// that window's client area. With the top client at (200, 100) and a child's client at {230, 140,
// 330, 190}, the origin is (30, 40) and the clip {30, 40, 130, 90}, before ancestors cut it. The
// caller holds the tree lock.
DcPlacement PlaceDcLocked(Window* window) {
  DcPlacement placement;
  Window* top = TopLevelOf(window);
  placement.top = top->handle;
  placement.surface = top->surface;
  const RECT top_client = ClientOnScreen(*top);
  RECT clip = ClientOnScreen(*window);
  placement.origin = {clip.left - top_client.left, clip.top - top_client.top};
  bool hidden = false;
  // Each ancestor's client area trims the clip, and one hidden link in the chain hides everything
  // below it. For a top-level window the loop does not run, so `hidden` stays false.
  for (Window* p = window; p != top; p = p->parent) {
    if (!(p->style & WS_VISIBLE)) hidden = true;
    clip = Intersect(clip, ClientOnScreen(*p->parent));
  }
  clip = Intersect(clip, top_client);
  // A hidden child draws nowhere; a hidden top-level window still draws into its surface.
  placement.clip = hidden ? RECT{} : Offset(clip, -top_client.left, -top_client.top);
  return placement;
}

void ResizeSurface(const std::shared_ptr<Surface>& surface, const RECT& client) {
  if (!surface) return;
  std::lock_guard lock(surface->Mutex());
  surface->Resize(client.right - client.left, client.bottom - client.top);
}

// Call without the tree lock: SendMessageA takes it, and the window's procedure runs application
// code. The context is valid only during the message. A return of 0 means the background was not
// erased.
LRESULT EraseBackground(HWND hwnd, const DcPlacement& placement, const RECT& update) {
  RECT clip = Intersect(placement.clip, Offset(update, placement.origin.x, placement.origin.y));
  HDC dc = platform::gdi::CreateWindowDC(hwnd, placement.surface, placement.origin, clip);
  const LRESULT erased = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  platform::gdi::ReleaseWindowDC(dc);
  SurfaceChanged(placement.top);
  return erased;
}

// The handle is checked under the lock, but the backend is called after it is released. A child or
// a vanished window is ignored.
void SurfaceChanged(HWND top) {
  if (!top) return;
  {
    std::lock_guard lock(Tree().mutex);
    Window* w = Tree().Find(top);
    if (!w || w->parent) return;
  }
  Backend().SurfaceChanged(top);
}

}  // namespace platform::window

using namespace platform::window;
using platform::Backend;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  WindowTree& tree = Tree();
  std::lock_guard lock(tree.mutex);
  if (!hwnd) {
    // Without a window, `rect` is ignored and every top-level window is invalidated whole; showing
    // children follow through the recursion.
    for (Window* top : tree.TopLevels()) InvalidateLocked(top, nullptr, erase);
    return TRUE;
  }
  Window* w = tree.Find(hwnd);
  if (!w) return FALSE;
  InvalidateLocked(w, rect, erase);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  WindowTree& tree = Tree();
  std::lock_guard lock(tree.mutex);
  Window* w = tree.Find(hwnd);
  if (!w) return FALSE;
  if (!rect) {
    tree.SetUpdate(w, RECT{}, false);
    return TRUE;
  }
  // The region is one rectangle: take away what a validated band covers entirely, and keep
  // the rest (painting a little more than needed is harmless; painting less is not).
  RECT u = w->update;
  const RECT& v = *rect;
  // With an update of {0, 0, 100, 80}, validating {0, 0, 100, 30} leaves {0, 30, 100, 80}. A band
  // through the middle or a bare corner changes nothing, since the remainder would not be one
  // rectangle.
  const bool covers_x = v.left <= u.left && v.right >= u.right;
  const bool covers_y = v.top <= u.top && v.bottom >= u.bottom;
  if (covers_x && covers_y) {
    u = RECT{};
  } else if (covers_x && v.top <= u.top && v.bottom > u.top) {
    u.top = v.bottom;
  } else if (covers_x && v.bottom >= u.bottom && v.top < u.bottom) {
    u.bottom = v.top;
  } else if (covers_y && v.left <= u.left && v.right > u.left) {
    u.left = v.right;
  } else if (covers_y && v.right >= u.right && v.left < u.right) {
    u.right = v.left;
  }
  tree.SetUpdate(w, u, w->erase);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  RECT update;
  bool must_erase = false;
  DcPlacement placement;
  {
    WindowTree& tree = Tree();
    std::lock_guard lock(tree.mutex);
    Window* w = tree.Find(hwnd);
    if (!w) return FALSE;
    update = w->update;
    if (erase && w->erase && !IsEmpty(update)) {
      must_erase = true;
      // Cleared before the message goes out, so that a BeginPaint inside or after it does not
      // erase a second time. The update region itself stays.
      w->erase = false;
      placement = PlaceDcLocked(w);
    }
  }
  if (must_erase && EraseBackground(hwnd, placement, update) == 0) {
    std::lock_guard lock(Tree().mutex);
    // The procedure may have destroyed the window or validated it meanwhile, so it is looked up
    // again. The refusal is kept only while a region remains, for BeginPaint to report in fErase.
    Window* w = Tree().Find(hwnd);
    if (w && !IsEmpty(w->update)) w->erase_declined = true;
  }
  if (rect) *rect = update;
  return IsEmpty(update) ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  bool needs_paint = false;
  {
    std::lock_guard lock(Tree().mutex);
    Window* w = Tree().Find(hwnd);
    if (!w) return FALSE;
    needs_paint = !IsEmpty(w->update);
  }
  // Sent directly, so painting happens before this returns instead of waiting for the queue. The
  // lock is already released because handling WM_PAINT takes it again in BeginPaint.
  if (needs_paint) SendMessageA(hwnd, WM_PAINT, 0, 0);
  return TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  if (!paint) return nullptr;
  RECT update;
  bool erase = false, declined = false;
  DcPlacement placement;
  {
    WindowTree& tree = Tree();
    std::lock_guard lock(tree.mutex);
    Window* w = tree.Find(hwnd);
    if (!w) return nullptr;
    update = w->update;
    erase = w->erase;
    declined = w->erase_declined;
    // Region and flags are read and cleared under one lock, before any drawing. An invalidation
    // that arrives during painting therefore starts a new region and is not lost.
    tree.SetUpdate(w, RECT{}, false);
    placement = PlaceDcLocked(w);
  }
  *paint = PAINTSTRUCT{};
  paint->rcPaint = update;
  // Only an erase still pending is done here (the application's InvalidateRect with erase);
  // the window system's own exposures were erased when they happened (system_redraw.cpp).
  if (erase) declined = EraseBackground(hwnd, placement, update) == 0;
  paint->fErase = declined ? TRUE : FALSE;
  // The context is clipped to what needed painting, as the platform's is.
  const RECT clip =
      Intersect(placement.clip, Offset(update, placement.origin.x, placement.origin.y));
  paint->hdc = platform::gdi::CreateWindowDC(hwnd, placement.surface, placement.origin, clip);
  return paint->hdc;
}

// The update region is left alone, as BeginPaint has already emptied it; anything there now was
// invalidated since and still needs painting.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  platform::gdi::ReleaseWindowDC(paint->hdc);
  SurfaceChanged(platform::window::TopLevelOf(hwnd));
  return TRUE;
}
