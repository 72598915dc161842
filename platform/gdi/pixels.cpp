// Single pixels: SetPixel and GetPixel.
#include "platform/gdi/color.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/keyed_pixels.h"
#include "platform/gdi/spans.h"

using namespace platform::gdi;

// The result is the colour set, which at 32 bits a pixel is the colour asked for; CLR_INVALID
// when the point is outside the clip.
bool platform::gdi::PutKeyedPixels(HDC dc, int x, int y, int width, int height,
                                   const std::uint32_t* pixels, std::uint32_t key) {
  auto context = FindDeviceContext(dc);
  if (!context) return false;
  // Nothing to draw counts as success, as does a picture wholly clipped away below; false means
  // only that the context was not found.
  if (width <= 0 || height <= 0 || !pixels) return true;
  const DrawTarget target = context->Target();
  // Held until the function returns, so the view, the pixel writes and the Changed call all fall
  // under one lock.
  TargetLock lock(target);
  const Canvas canvas = target.View();
  const RECT area = canvas.Clipped({x, y, x + width, y + height});
  if (area.right <= area.left || area.bottom <= area.top) return true;
  // The picture's pixel under canvas pixel (cx, cy) is at (cx - left, cy - top).
  const long long left = static_cast<long long>(x) + canvas.origin.x;
  // With x = 10 and an origin of 5, `left` is 15; if the clip starts at 20, the first pixel read
  // in a row is source[5].
  const long long top = static_cast<long long>(y) + canvas.origin.y;
  for (int cy = area.top; cy < area.bottom; ++cy) {
    const std::uint32_t* source = pixels + (cy - top) * width;
    std::uint32_t* row = canvas.Row(cy);
    for (int cx = area.left; cx < area.right; ++cx) {
      const std::uint32_t pixel = source[cx - left];
      // All 32 bits are compared, so a pixel that differs from the key only in its top byte is
      // still drawn.
      if (pixel != key) row[cx] = pixel;
    }
  }
  target.Changed(area);
  return true;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  auto context = FindDeviceContext(dc);
  if (!context) return CLR_INVALID;
  const DrawTarget target = context->Target();
  TargetLock lock(target);
  const Canvas canvas = target.View();
  if (!PutPixel(canvas, x, y, PixelFromColor(color))) return CLR_INVALID;
  // Plain int sums are enough here: PutPixel has already found the same point, added up in 64
  // bits, to be inside the clip.
  const int cx = x + canvas.origin.x;
  const int cy = y + canvas.origin.y;
  target.Changed({cx, cy, cx + 1, cy + 1});
  // With the top byte cleared, a successful result can never equal CLR_INVALID, which has all bits
  // set.
  return color & 0x00FFFFFF;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  auto context = FindDeviceContext(dc);
  if (!context) return CLR_INVALID;
  const DrawTarget target = context->Target();
  TargetLock lock(target);
  const Canvas canvas = target.View();
  // Added in 64 bits so that a huge coordinate fails the clip test instead of wrapping round into
  // it.
  const long long cx = static_cast<long long>(x) + canvas.origin.x;
  const long long cy = static_cast<long long>(y) + canvas.origin.y;
  if (cx < canvas.clip.left || cx >= canvas.clip.right || cy < canvas.clip.top ||
      cy >= canvas.clip.bottom) {
    return CLR_INVALID;
  }
  return ColorFromPixel(canvas.Row(static_cast<int>(cy))[cx]);
}
