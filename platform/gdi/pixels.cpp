// Single pixels: SetPixel and GetPixel.
#include "platform/gdi/color.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/spans.h"

using namespace platform::gdi;

// The result is the colour set, which at 32 bits a pixel is the colour asked for; CLR_INVALID
// when the point is outside the clip.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  auto context = FindDeviceContext(dc);
  if (!context) return CLR_INVALID;
  const DrawTarget target = context->Target();
  TargetLock lock(target);
  const Canvas canvas = target.View();
  if (!PutPixel(canvas, x, y, PixelFromColor(color))) return CLR_INVALID;
  const int cx = x + canvas.origin.x;
  const int cy = y + canvas.origin.y;
  target.Changed({cx, cy, cx + 1, cy + 1});
  return color & 0x00FFFFFF;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  auto context = FindDeviceContext(dc);
  if (!context) return CLR_INVALID;
  const DrawTarget target = context->Target();
  TargetLock lock(target);
  const Canvas canvas = target.View();
  const long long cx = static_cast<long long>(x) + canvas.origin.x;
  const long long cy = static_cast<long long>(y) + canvas.origin.y;
  if (cx < canvas.clip.left || cx >= canvas.clip.right || cy < canvas.clip.top ||
      cy >= canvas.clip.bottom) {
    return CLR_INVALID;
  }
  return ColorFromPixel(canvas.Row(static_cast<int>(cy))[cx]);
}
