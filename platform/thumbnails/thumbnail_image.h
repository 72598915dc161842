// A finished thumbnail's pixels, and the arithmetic of fitting a picture into a square.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::thumbnails {

// What a file view draws: 8-bit blue, green, red and alpha (not premultiplied) per pixel, rows
// top-down, no padding.
struct ThumbnailImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgra;
  // The picture's own size in its file; 0 × 0 when a stored thumbnail did not say.
  int picture_width = 0;
  int picture_height = 0;
};

struct PixelSize {
  int width = 0;
  int height = 0;

  bool operator==(const PixelSize&) const = default;
};

// The size of a width × height picture fitted into an edge × edge square: the aspect ratio
// kept (to the nearest pixel), never larger than the picture itself, at least 1 × 1. A picture
// or an edge without pixels gives 0 × 0.
PixelSize FitWithin(int width, int height, int edge);

}  // namespace platform::thumbnails
