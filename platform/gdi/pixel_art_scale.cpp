/*
 * Enlarges a picture by doubling it while the result still fits the asked size in both directions,
 * then samples for whatever factor remains. EnlargePixelArt checks the sizes and takes a copy,
 * Double replaces that copy once per round, and Nearest runs last if the size is not yet met.
 */
#include "platform/gdi/pixel_art_scale.h"

#include <cstddef>

namespace platform::gdi {
namespace {

using Pixels = std::vector<std::uint32_t>;

// Scale2x (EPX): each pixel becomes four, and a corner takes the colour of the two neighbours
// it touches when they agree and the picture does not run straight through there.
Pixels Double(const Pixels& in, int width, int height) {
  const int out_width = 2 * width;
  Pixels out(static_cast<std::size_t>(out_width) * 2 * height);
  auto at = [&](int x, int y) { return in[static_cast<std::size_t>(y) * width + x]; };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = at(x, y);
      // A neighbour beyond the edge counts as p, so a corner that matches it keeps p and no read
      // leaves the array.
      const std::uint32_t a = y > 0 ? at(x, y - 1) : p;
      const std::uint32_t b = x + 1 < width ? at(x + 1, y) : p;
      const std::uint32_t c = x > 0 ? at(x - 1, y) : p;
      const std::uint32_t d = y + 1 < height ? at(x, y + 1) : p;
      std::uint32_t* top = &out[static_cast<std::size_t>(2 * y) * out_width + 2 * x];
      std::uint32_t* bottom = top + out_width;
      // With a = c = 1 and b = d = p = 0, only the top left corner turns 1; if all four neighbours
      // agree, every corner keeps p.
      top[0] = (c == a && c != d && a != b) ? a : p;
      top[1] = (a == b && a != c && b != d) ? b : p;
      bottom[0] = (d == c && d != b && c != a) ? c : p;
      bottom[1] = (b == d && b != a && d != c) ? d : p;
    }
  }
  return out;
}

Pixels Nearest(const Pixels& in, int width, int height, int out_width, int out_height) {
  Pixels out(static_cast<std::size_t>(out_width) * out_height);
  for (int y = 0; y < out_height; ++y) {
    // The source pixel under the centre of the output pixel.
    const int sy = static_cast<int>((2LL * y + 1) * height / (2LL * out_height));
    for (int x = 0; x < out_width; ++x) {
      // From 3 columns to 5 this gives 0, 0, 1, 2, 2. The result stays below `width`, and the
      // 64-bit product cannot overflow.
      const int sx = static_cast<int>((2LL * x + 1) * width / (2LL * out_width));
      out[static_cast<std::size_t>(y) * out_width + x] = in[static_cast<std::size_t>(sy) * width + sx];
    }
  }
  return out;
}

}  // namespace

std::vector<std::uint32_t> EnlargePixelArt(const std::vector<std::uint32_t>& pixels, int width,
                                           int height, int out_width, int out_height) {
  if (width <= 0 || height <= 0 || out_width <= 0 || out_height <= 0) return {};
  if (pixels.size() < static_cast<std::size_t>(width) * height) return {};
  Pixels source(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(width) * height);
  // 16 × 16 to 40 × 40 doubles once and leaves 32 × 32 to Nearest; to 64 × 64 it doubles twice and
  // needs no sampling.
  while (out_width >= 2 * width && out_height >= 2 * height) {
    source = Double(source, width, height);
    width *= 2;
    height *= 2;
  }
  if (width == out_width && height == out_height) return source;
  return Nearest(source, width, height, out_width, out_height);
}

}  // namespace platform::gdi
