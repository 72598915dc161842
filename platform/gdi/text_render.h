// Puts laid-out text onto a canvas: the background box in opaque mode, the glyphs blended in
// the text colour by their coverage, and underlines.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/draw_target.h"
#include "platform/gdi/text_shaper.h"

namespace platform::gdi {

struct TextStyle {
  std::uint32_t text_pixel = 0;
  std::uint32_t background_pixel = 0x00FFFFFF;
  bool opaque = true;
  bool underline = false;
  bool strikeout = false;
  // Spans [left, right) of the line to underline on their own (mnemonic prefixes).
  std::vector<std::pair<int, int>> marked;
};

// Draws `line` with its text cell's top-left corner at logical (x, y): the cell is its width ×
// metrics.height, exactly what GetTextExtentPoint32A reports, with the baseline at the metrics'
// ascent whatever faces the line falls back to. `limit` (logical, may be null) cuts the drawing
// further. Returns the canvas rectangle that changed. The target is locked.
RECT DrawLine(const Canvas& canvas, const FontMetrics& metrics, const ShapedLine& line,
              long long x, long long y, const TextStyle& style, const RECT* limit);

}  // namespace platform::gdi
