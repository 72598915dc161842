/*
 * Paints a shaped line in layers: the opaque background box, the glyphs, then the underline and
 * strike-out rules. The order matters because glyph edges are blended with whatever pixels are
 * already there. Each layer is cut to the clip and added to one bounding rectangle, which the
 * caller gets back as the changed area.
 */
#include "platform/gdi/text_render.h"

#include <algorithm>

#include "platform/gdi/spans.h"

namespace platform::gdi {
namespace {

// dst + (src - dst) × coverage / 255 on each channel.
inline std::uint32_t Blend(std::uint32_t dst, std::uint32_t src, unsigned coverage) {
  if (coverage == 255) return src;
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int d = static_cast<int>((dst >> shift) & 0xFF);
    const int s = static_cast<int>((src >> shift) & 0xFF);
    // The 127, signed like the difference, makes the truncating division round to nearest: from 10
    // to 0 at coverage 200, (-2000 - 127) / 255 is -8, giving 2. The result stays between d and s,
    // so it cannot spill into the next channel.
    const int v = d + ((s - d) * static_cast<int>(coverage) + (s > d ? 127 : -127)) / 255;
    out |= static_cast<std::uint32_t>(v) << shift;
  }
  return out;
}

// One glyph row: `coverage` spans `count` pixels starting at `dst`.
void BlendRow(std::uint32_t* dst, const std::uint8_t* coverage, int count, std::uint32_t pixel) {
  for (int i = 0; i < count; ++i) {
    if (coverage[i] != 0) dst[i] = Blend(dst[i], pixel, coverage[i]);
  }
}

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // Rectangles that do not meet give an empty one, not one with a negative size.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

void Grow(RECT& total, const RECT& r) {
  // Empty rectangles are ignored; otherwise the initial one at 0,0 would stretch the total to the
  // origin.
  if (IsEmptyRect(r)) return;
  if (IsEmptyRect(total)) {
    total = r;
    return;
  }
  total = {std::min(total.left, r.left), std::min(total.top, r.top),
           std::max(total.right, r.right), std::max(total.bottom, r.bottom)};
}

}  // namespace

RECT DrawLine(const Canvas& canvas, const FontMetrics& metrics, const ShapedLine& line,
              long long x, long long y, const TextStyle& style, const RECT* limit) {
  // Work on a canvas whose clip also holds the limit.
  Canvas c = canvas;
  if (limit) c.clip = Intersect(c.clip, canvas.Clipped(*limit));
  RECT changed{0, 0, 0, 0};

  if (style.opaque) {
    const RECT box = c.Clipped(SaturatedRect(x, y, x + line.Width(), y + metrics.height));
    FillCanvasRect(c, box, style.background_pixel);
    Grow(changed, box);
  }

  const long long baseline = y + metrics.ascent;
  for (const PlacedGlyph& placed : line.Glyphs()) {
    const Glyph& g = *placed.glyph;
    if (g.width == 0 || g.height == 0) continue;
    // Glyph positions get the canvas origin here because they are compared with the clip directly.
    // They stay 64-bit until SaturatedRect, so far-off coordinates do not overflow.
    const long long gx = x + placed.x + g.left + c.origin.x;
    const long long gy = baseline + placed.y - g.top + c.origin.y;
    const RECT area = Intersect(SaturatedRect(gx, gy, gx + g.width, gy + g.height), c.clip);
    if (IsEmptyRect(area)) continue;
    for (int row = area.top; row < area.bottom; ++row) {
      // Skips the rows and columns the clip cuts off: for a glyph 8 wide at gx = -3 and gy = 10,
      // clipped at 0, row 12 starts at 2 × 8 + 3 = 19.
      const std::uint8_t* coverage =
          g.coverage.data() + static_cast<std::size_t>(row - gy) * g.width + (area.left - gx);
      BlendRow(c.Row(row) + area.left, coverage, area.right - area.left, style.text_pixel);
    }
    Grow(changed, area);
  }

  auto rule = [&](long long from, long long to, long long top, int thickness) {
    const RECT r = c.Clipped(SaturatedRect(from, top, to, top + thickness));
    FillCanvasRect(c, r, style.text_pixel);
    Grow(changed, r);
  };
  const long long underline_top = baseline + metrics.underline_offset;
  if (style.underline) rule(x, x + line.Width(), underline_top, metrics.underline_thickness);
  if (style.strikeout) {
    rule(x, x + line.Width(), baseline - metrics.strikeout_offset, metrics.underline_thickness);
  }
  // Mnemonic underlines share the height and thickness of the full underline and are drawn whether
  // or not that one is on.
  for (const auto& [left, right] : style.marked) {
    rule(x + left, x + right, underline_top, metrics.underline_thickness);
  }
  return changed;
}

}  // namespace platform::gdi
