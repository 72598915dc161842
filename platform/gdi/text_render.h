// Puts laid-out text onto a canvas: the background box in opaque mode, the glyphs blended in
// the text colour by their coverage, and underlines.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/draw_target.h"
#include "platform/gdi/text_layout.h"

namespace platform::gdi {

struct TextStyle {
  std::uint32_t text_pixel = 0;
  std::uint32_t background_pixel = 0x00FFFFFF;
  bool opaque = true;
  bool underline = false;
  bool strikeout = false;
  // Glyphs to underline on their own (mnemonic prefixes); empty for none.
  std::vector<bool> marked;
};

// Draws `run` with its text cell's top-left corner at logical (x, y): the cell is run.width ×
// metrics.height, exactly what GetTextExtentPoint32A reports. `limit` (logical, may be null)
// cuts the drawing further. Returns the canvas rectangle that changed. The target is locked.
RECT DrawRun(const Canvas& canvas, const FontMetrics& metrics, const GlyphRun& run, long long x,
             long long y, const TextStyle& style, const RECT* limit);

}  // namespace platform::gdi
