#include "convert/picture_limits.h"

#include <Magick++.h>

namespace vellumark {

SizeLimitBreach BreachedSizeLimit(std::uint64_t width, std::uint64_t height) {
  const std::uint64_t max_width = Magick::ResourceLimits::width();
  const std::uint64_t max_height = Magick::ResourceLimits::height();
  const std::uint64_t max_area = Magick::ResourceLimits::area();
  auto side = [](std::uint64_t length, const char* dimension, std::uint64_t limit) {
    return SizeLimitBreach{std::to_string(length) + " pixels " + dimension,
                           "ImageMagick's limit here is " + std::to_string(limit) +
                               " pixels a side"};
  };
  if (width > max_width) return side(width, "wide", max_width);
  if (height > max_height) return side(height, "high", max_height);
  if (width * height > max_area) {
    return {std::to_string(width) + " x " + std::to_string(height) + " pixels is " +
                std::to_string((width * height + 500000) / 1000000) + " megapixels",
            "ImageMagick's limit here is " + std::to_string(max_area / 1000000) + " megapixels"};
  }
  return {};
}

}  // namespace vellumark
