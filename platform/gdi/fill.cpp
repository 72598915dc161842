// Area fills: FillRect, FrameRect, DrawFocusRect and Rectangle.
#include <algorithm>

#include "platform/gdi/brush.h"
#include "platform/gdi/color.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/spans.h"
#include "platform/window/scale.h"

namespace platform::gdi {
namespace {

// Paints the four sides of `outer` (logical), `thickness` pixels wide, inside it.
void FillFrame(const Canvas& canvas, const DrawTarget& target, const RECT& outer, int thickness,
               std::uint32_t pixel) {
  const int t = std::min<long long>(thickness, std::min(outer.right - outer.left,
                                                         outer.bottom - outer.top));
  const RECT sides[] = {
      {outer.left, outer.top, outer.right, outer.top + t},
      {outer.left, outer.bottom - t, outer.right, outer.bottom},
      {outer.left, outer.top + t, outer.left + t, outer.bottom - t},
      {outer.right - t, outer.top + t, outer.right, outer.bottom - t},
  };
  for (const RECT& side : sides) {
    const RECT r = canvas.Clipped(side);
    FillCanvasRect(canvas, r, pixel);
    target.Changed(r);
  }
}

// The dotted border the platform draws around focused controls: every other pixel of the
// outline inverted, so that drawing it twice restores what was there.
// `dot` is the dots' side and the outline's width: one pixel at 96 dpi, scaled with the screen.
void InvertDottedFrame(const Canvas& canvas, const RECT& outer, int dot) {
  auto floor_div = [dot](long long v) { return v >= 0 ? v / dot : -((-v + dot - 1) / dot); };
  auto invert = [&](long long x, long long y) {
    if ((floor_div(x) + floor_div(y)) % 2 != 0) return;
    const long long cx = x + canvas.origin.x;
    const long long cy = y + canvas.origin.y;
    if (cx < canvas.clip.left || cx >= canvas.clip.right || cy < canvas.clip.top ||
        cy >= canvas.clip.bottom) {
      return;
    }
    canvas.Row(static_cast<int>(cy))[cx] ^= 0x00FFFFFFu;
  };
  // Each pixel of the outline once: inverting one twice would clear it.
  for (long long y = outer.top; y < outer.bottom; ++y) {
    const bool whole_row = y < outer.top + dot || y >= outer.bottom - dot ||
                           outer.right - dot <= outer.left + dot;
    if (whole_row) {
      for (long long x = outer.left; x < outer.right; ++x) invert(x, y);
      continue;
    }
    for (long long x = outer.left; x < outer.left + dot; ++x) invert(x, y);
    for (long long x = outer.right - dot; x < outer.right; ++x) invert(x, y);
  }
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  auto context = FindDeviceContext(dc);
  auto resolved = ResolveBrush(brush);
  if (!context || !rect || !resolved) return 0;
  if (resolved->BrushStyle() == Brush::Style::Null) return 1;
  const DrawTarget target = context->Target();
  TargetLock lock(target);
  const Canvas canvas = target.View();
  const RECT r = canvas.Clipped(*rect);
  FillCanvasRect(canvas, r, PixelFromColor(resolved->Color()));
  target.Changed(r);
  return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  auto context = FindDeviceContext(dc);
  auto resolved = ResolveBrush(brush);
  if (!context || !rect || !resolved) return 0;
  if (resolved->BrushStyle() == Brush::Style::Null || IsEmptyRect(*rect)) return 1;
  const DrawTarget target = context->Target();
  TargetLock lock(target);
  FillFrame(target.View(), target, *rect, 1, PixelFromColor(resolved->Color()));
  return 1;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  auto context = FindDeviceContext(dc);
  if (!context || !rect) return FALSE;
  if (IsEmptyRect(*rect)) return TRUE;
  const DrawTarget target = context->Target();
  TargetLock lock(target);
  const Canvas canvas = target.View();
  InvertDottedFrame(canvas, *rect, std::max(1, platform::Scaled(1)));
  target.Changed(canvas.Clipped(*rect));
  return TRUE;
}

// The outline is drawn inside the rectangle with the current pen (right and bottom excluded, as
// everywhere), the inside filled with the current brush. Without a pen the platform's
// rectangle is one pixel smaller on the right and bottom, and so is this one.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  auto context = FindDeviceContext(dc);
  if (!context) return FALSE;
  auto brush = context->CurrentBrush();
  auto pen = context->CurrentPen();
  RECT outer{std::min(left, right), std::min(top, bottom), std::max(left, right),
             std::max(top, bottom)};
  const bool has_pen = pen && pen->Style() != PS_NULL;
  if (!has_pen) {
    outer.right -= 1;
    outer.bottom -= 1;
  }
  if (IsEmptyRect(outer)) return TRUE;
  const int thickness = has_pen ? pen->Width() : 0;
  const DrawTarget target = context->Target();
  TargetLock lock(target);
  const Canvas canvas = target.View();
  if (brush && brush->BrushStyle() == Brush::Style::Solid) {
    const RECT inner = canvas.Clipped({outer.left + thickness, outer.top + thickness,
                                       outer.right - thickness, outer.bottom - thickness});
    FillCanvasRect(canvas, inner, PixelFromColor(brush->Color()));
    target.Changed(inner);
  }
  if (!has_pen) return TRUE;
  if (pen->Style() == PS_DOT) {
    // A dotted outline: every other pixel in the pen's colour.
    const std::uint32_t pixel = PixelFromColor(pen->Color());
    auto dot = [&](long long x, long long y) {
      if ((x + y) % 2 == 0) PutPixel(canvas, x, y, pixel);
    };
    for (long long x = outer.left; x < outer.right; ++x) {
      dot(x, outer.top);
      dot(x, outer.bottom - 1);
    }
    for (long long y = outer.top + 1; y < outer.bottom - 1; ++y) {
      dot(outer.left, y);
      dot(outer.right - 1, y);
    }
    target.Changed(canvas.Clipped(outer));
    return TRUE;
  }
  FillFrame(canvas, target, outer, thickness, PixelFromColor(pen->Color()));
  return TRUE;
}
