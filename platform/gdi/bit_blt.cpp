// Block transfers at equal size: BitBlt, between any two contexts (memory or window), with both
// ends clipped: a destination pixel whose source lies outside the source's clip is left alone.
#include <cstring>
#include <vector>

#include "platform/gdi/blit_support.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/spans.h"

namespace platform::gdi {

bool FillForRop(const DrawTarget& target, int x, int y, int width, int height, DWORD rop) {
  const std::uint32_t pixel = rop == WHITENESS ? 0x00FFFFFFu : 0u;
  TargetLock lock(target);
  const Canvas canvas = target.View();
  const RECT r = canvas.Clipped(
      SaturatedRect(x, y, static_cast<long long>(x) + width, static_cast<long long>(y) + height));
  FillCanvasRect(canvas, r, pixel);
  target.Changed(r);
  return true;
}

}  // namespace platform::gdi

using namespace platform::gdi;

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y,
            DWORD rop) {
  auto to = FindDeviceContext(dst);
  if (!to) return FALSE;
  if (rop == BLACKNESS || rop == WHITENESS) {
    if (width > 0 && height > 0) FillForRop(to->Target(), x, y, width, height, rop);
    return TRUE;
  }
  if (rop != SRCCOPY) return FALSE;
  auto from = FindDeviceContext(src);
  if (!from) return FALSE;
  if (width <= 0 || height <= 0) return TRUE;

  const DrawTarget target = to->Target();
  const DrawTarget source = from->Target();
  TargetLock lock(target, source);
  const Canvas d = target.View();
  const Canvas s = source.View();
  if (!d.top || !s.top) return TRUE;

  // Canvas positions of the two top-left corners, then the offsets that both clips allow.
  const long long dx = static_cast<long long>(x) + d.origin.x;
  const long long dy = static_cast<long long>(y) + d.origin.y;
  const long long sx = static_cast<long long>(src_x) + s.origin.x;
  const long long sy = static_cast<long long>(src_y) + s.origin.y;
  Span cols = ClipSpan(ClipSpan({0, width}, dx, d.clip.left, d.clip.right), sx, s.clip.left,
                       s.clip.right);
  Span rows = ClipSpan(ClipSpan({0, height}, dy, d.clip.top, d.clip.bottom), sy, s.clip.top,
                       s.clip.bottom);
  if (cols.Empty() || rows.Empty()) return TRUE;

  const std::size_t bytes = static_cast<std::size_t>(cols.last - cols.first) * 4;
  auto copy_row = [&](long long i) {
    std::memmove(d.Row(static_cast<int>(dy + i)) + dx + cols.first,
                 s.Row(static_cast<int>(sy + i)) + sx + cols.first, bytes);
  };
  // Copying within one target downwards must start at the bottom, or it would read rows it has
  // already overwritten; memmove takes care of overlap within a row.
  if (target.SharesPixelsWith(source) && dy > sy) {
    for (long long i = rows.last - 1; i >= rows.first; --i) copy_row(i);
  } else {
    for (long long i = rows.first; i < rows.last; ++i) copy_row(i);
  }
  target.Changed({static_cast<LONG>(dx + cols.first), static_cast<LONG>(dy + rows.first),
                  static_cast<LONG>(dx + cols.last), static_cast<LONG>(dy + rows.last)});
  return TRUE;
}
