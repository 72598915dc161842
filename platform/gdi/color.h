// Conversions between the platform's COLORREF (red in the low byte) and the layer's 32-bit
// pixels (bytes blue, green, red, 0 in memory, so blue in the low byte of the integer).
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform::gdi {

// The top byte of a COLORREF carries palette flags that a 32-bit pixel has no room for.
constexpr std::uint32_t PixelFromColor(COLORREF color) {
  return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

constexpr COLORREF ColorFromPixel(std::uint32_t pixel) {
  return ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
}

static_assert(PixelFromColor(RGB(1, 2, 3)) == 0x00010203u);
static_assert(ColorFromPixel(0xFF010203u) == RGB(1, 2, 3));

}  // namespace platform::gdi
