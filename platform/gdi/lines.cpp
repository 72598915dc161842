// Lines with the current pen: MoveToEx and LineTo. A line includes its first point and excludes
// its last, so that joined lines draw each corner once.
#include <cstdlib>
#include <utility>

#include "platform/gdi/color.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/spans.h"

namespace platform::gdi {
namespace {

// Floor division for the line arithmetic, which runs on both sides of zero.
long long FloorDiv(long long a, long long b) {
  const long long q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Draws the pixels of the line from `a` to `b` (b excluded). Only the steps along the major
// axis that can reach the clip are walked, so a line of any length costs what it shows.
void DrawLine(const Canvas& canvas, POINT a, POINT b, const Pen& pen) {
  const long long dx = static_cast<long long>(b.x) - a.x;
  const long long dy = static_cast<long long>(b.y) - a.y;
  const bool x_major = std::llabs(dx) >= std::llabs(dy);
  const long long steps = x_major ? std::llabs(dx) : std::llabs(dy);
  if (steps == 0) return;
  const long long major_step = (x_major ? dx : dy) < 0 ? -1 : 1;
  const long long minor_delta = x_major ? dy : dx;
  const long long major_start = x_major ? a.x : a.y;
  const long long minor_start = x_major ? a.y : a.x;
  const std::uint32_t pixel = PixelFromColor(pen.Color());
  const int half = (pen.Width() - 1) / 2;

  // Steps n whose major coordinate lies within the clip (widened by the pen).
  const long long origin = x_major ? canvas.origin.x : canvas.origin.y;
  const long long low = (x_major ? canvas.clip.left : canvas.clip.top) - origin - pen.Width();
  const long long high = (x_major ? canvas.clip.right : canvas.clip.bottom) - origin + pen.Width();
  long long first = 0, last = steps;
  if (major_step > 0) {
    first = std::max(first, low - major_start);
    last = std::min(last, high - major_start);
  } else {
    first = std::max(first, major_start - high);
    last = std::min(last, major_start - low);
  }
  for (long long n = first; n < last; ++n) {
    if (pen.Style() == PS_DOT && n % 2 != 0) continue;
    const long long major = major_start + n * major_step;
    // Rounded to the nearest pixel: minor_start + round(n * minor_delta / steps).
    const long long minor = minor_start + FloorDiv(2 * n * minor_delta + steps, 2 * steps);
    const long long px = x_major ? major : minor;
    const long long py = x_major ? minor : major;
    for (int oy = 0; oy < pen.Width(); ++oy) {
      for (int ox = 0; ox < pen.Width(); ++ox) PutPixel(canvas, px - half + ox, py - half + oy, pixel);
    }
  }
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  auto context = FindDeviceContext(dc);
  if (!context) return FALSE;
  const POINT old = context->Change([&](Attributes& a) { return std::exchange(a.position, {x, y}); });
  if (previous) *previous = old;
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  auto context = FindDeviceContext(dc);
  if (!context) return FALSE;
  const POINT from =
      context->Change([&](Attributes& a) { return std::exchange(a.position, {x, y}); });
  auto pen = context->CurrentPen();
  if (!pen || pen->Style() == PS_NULL) return TRUE;
  const DrawTarget target = context->Target();
  TargetLock lock(target);
  const Canvas canvas = target.View();
  DrawLine(canvas, from, {x, y}, *pen);
  const long long grow = pen->Width();
  target.Changed(canvas.Clipped(SaturatedRect(std::min(from.x, x) - grow, std::min(from.y, y) - grow,
                                              std::max(from.x, x) + grow, std::max(from.y, y) + grow)));
  return TRUE;
}
