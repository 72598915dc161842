// What the block transfers share: clipping arithmetic and the fills of source-less operations.
#pragma once

#include <algorithm>

#include "platform/gdi/draw_target.h"

namespace platform::gdi {

// A span [first, last) of destination offsets, and how to clip it against a canvas range.
struct Span {
  long long first = 0;
  long long last = 0;
  bool Empty() const { return first >= last; }
};

// Narrows `span` (offsets from `base`) to those with base + offset inside [low, high).
inline Span ClipSpan(Span span, long long base, long long low, long long high) {
  span.first = std::max(span.first, low - base);
  span.last = std::min(span.last, high - base);
  return span;
}

// Paints the destination rectangle black (BLACKNESS) or white (WHITENESS).
bool FillForRop(const DrawTarget& target, int x, int y, int width, int height, DWORD rop);

}  // namespace platform::gdi
