// Enlarging pixel art (icons and toolbar pictures drawn pixel by pixel) for a scaled screen
// without blurring it: no colour is ever mixed, so edges stay hard and a key colour that marks
// transparency stays exact. Twice the size goes through Scale2x, which follows diagonal edges
// instead of making stairs of them; other sizes take the nearest pixel, from the doubled picture
// when they are at least twice as large. Platform-free.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::gdi {

// `pixels` holds `width` × `height` values, rows from the top. Returns `out_width` ×
// `out_height` values; empty when any size is not positive or `pixels` is too short.
std::vector<std::uint32_t> EnlargePixelArt(const std::vector<std::uint32_t>& pixels, int width,
                                           int height, int out_width, int out_height);

}  // namespace platform::gdi
