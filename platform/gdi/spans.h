// Row operations on 32-bit pixels that the drawing calls are built from.
#pragma once

#include <algorithm>
#include <cstdint>
#include <climits>

#include "platform/gdi/draw_target.h"

namespace platform::gdi {

inline void FillSpan(std::uint32_t* row, int count, std::uint32_t pixel) {
  std::fill_n(row, count, pixel);
}

inline void InvertSpan(std::uint32_t* row, int count) {
  for (int i = 0; i < count; ++i) row[i] ^= 0x00FFFFFFu;
}

// Fills a rectangle given in canvas coordinates, already clipped.
inline void FillCanvasRect(const Canvas& canvas, const RECT& r, std::uint32_t pixel) {
  for (int y = r.top; y < r.bottom; ++y) FillSpan(canvas.Row(y) + r.left, r.right - r.left, pixel);
}

// Sets one pixel given in logical coordinates when the clip lets it; true when it was set.
inline bool PutPixel(const Canvas& canvas, long long x, long long y, std::uint32_t pixel) {
  const long long cx = x + canvas.origin.x;
  const long long cy = y + canvas.origin.y;
  if (cx < canvas.clip.left || cx >= canvas.clip.right || cy < canvas.clip.top ||
      cy >= canvas.clip.bottom) {
    return false;
  }
  canvas.Row(static_cast<int>(cy))[cx] = pixel;
  return true;
}

// A rectangle from 64-bit edges, each held to the 32-bit range.
inline RECT SaturatedRect(long long left, long long top, long long right, long long bottom) {
  auto held = [](long long v) {
    return static_cast<LONG>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
  };
  return {held(left), held(top), held(right), held(bottom)};
}

inline bool IsEmptyRect(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

}  // namespace platform::gdi
