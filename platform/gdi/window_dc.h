// The seam between the window tree and drawing: device contexts that draw into a window's part
// of its top-level window's surface. The window tree creates them for GetDC and BeginPaint.
#pragma once

#include <memory>

#include "platform/gdi/surface.h"
#include "platform/types.h"

namespace platform::gdi {

// A device context for `hwnd` whose coordinate (0, 0) is `origin` of `surface` and whose
// drawing is clipped to `clip` (surface coordinates: the window's client area cut by its
// ancestors'). The context keeps the surface alive until it is released.
HDC CreateWindowDC(HWND hwnd, std::shared_ptr<Surface> surface, POINT origin, RECT clip);

// Releases a context made by CreateWindowDC; false for any other handle.
bool ReleaseWindowDC(HDC dc);

// The window a context was made for; nullptr for memory contexts and unknown handles.
HWND WindowOfDC(HDC dc);

}  // namespace platform::gdi
