// Text as the drawing calls see it: UTF-8 decoded to code points, then laid out as a run of
// glyphs at whole-pixel positions. Measuring and drawing use the same run, so an extent always
// matches what is drawn.
#pragma once

#include <string_view>
#include <vector>

#include "platform/gdi/font_instance.h"

namespace platform::gdi {

// Malformed bytes become U+FFFD, one per byte, so that any byte string can be drawn.
std::vector<char32_t> DecodeUtf8(std::string_view text);

struct GlyphRun {
  std::vector<const Glyph*> glyphs;
  std::vector<int> x;  // pen position of each glyph, from the run's start
  int width = 0;       // the sum of the advances
};

// `tab_width` > 0 expands tabs to the next multiple of it; otherwise a tab takes no room.
GlyphRun LayOut(FontInstance& font, const std::vector<char32_t>& text, int tab_width = 0);

}  // namespace platform::gdi
