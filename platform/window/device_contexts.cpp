// Window device contexts: GetDC, ReleaseDC and WindowFromDC. A window's context draws straight
// into its top-level window's surface, offset to the window and clipped to it.
#include <mutex>

#include "platform/gdi/window_dc.h"
#include "platform/window/internal.h"
#include "platform/window/user.h"
#include "platform/window/window_query.h"
#include "platform/window/window_tree.h"

using namespace platform::window;

HDC GetDC(HWND hwnd) {
  DcPlacement placement;
  {
    std::lock_guard lock(Tree().mutex);
    Window* w = Tree().Find(hwnd);
    if (!w) return nullptr;
    placement = PlaceDcLocked(w);
  }
  return platform::gdi::CreateWindowDC(hwnd, placement.surface, placement.origin, placement.clip);
}

int ReleaseDC(HWND, HDC dc) {
  // The context knows its window; the handle passed in is not needed to find the surface.
  HWND owner = platform::gdi::WindowOfDC(dc);
  if (!platform::gdi::ReleaseWindowDC(dc)) return 0;
  SurfaceChanged(platform::window::TopLevelOf(owner));
  return 1;
}

HWND WindowFromDC(HDC dc) { return platform::gdi::WindowOfDC(dc); }
