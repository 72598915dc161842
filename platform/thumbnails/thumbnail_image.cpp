#include "platform/thumbnails/thumbnail_image.h"

#include <algorithm>
#include <cmath>

namespace platform::thumbnails {

PixelSize FitWithin(int width, int height, int edge) {
  if (width < 1 || height < 1 || edge < 1) return {};
  if (width <= edge && height <= edge) return {width, height};
  // The longer side fills the square; the shorter one follows the aspect ratio.
  if (width >= height) {
    const double shorter = static_cast<double>(height) * edge / width;
    return {edge, std::max(1, static_cast<int>(std::lround(shorter)))};
  }
  const double shorter = static_cast<double>(width) * edge / height;
  return {std::max(1, static_cast<int>(std::lround(shorter))), edge};
}

}  // namespace platform::thumbnails
