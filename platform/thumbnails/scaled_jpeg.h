// A JPEG decoded by libjpeg-turbo at the smallest of its own scales (1/8 to 1) that still
// covers the size it will be shown at: the bulk of a photo's thumbnail, at the cost of the
// decoder alone.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/thumbnails/thumbnail_image.h"

namespace platform::thumbnails {

// 8-bit red, green, blue per pixel, rows top-down.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// Decodes the JPEG file `jpeg` so that the result is at least `at_least` in both directions, or
// the whole picture when that is smaller. Gray and colour files only: CMYK and 12-bit ones, and
// any the decoder gives up on, give none (the image library may still make something of them).
// Damage the decoder works around (a file cut short) shows as it does with the library. A
// decode that is cancelled (the flag is looked at between rows) gives none.
std::optional<RgbPicture> DecodeScaledJpeg(std::string_view jpeg, PixelSize at_least,
                                           const std::atomic<bool>* cancelled = nullptr);

// The picture turned upright by the EXIF orientation (1 to 8).
RgbPicture TurnedUpright(const RgbPicture& picture, int orientation);

}  // namespace platform::thumbnails
