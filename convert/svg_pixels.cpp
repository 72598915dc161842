/*
 * Turns cairo's premultiplied pixels into straight RGBA bytes, one row per call.
 */
#include "convert/svg_pixels.h"

namespace vellumark {

void UnpremultiplyRow(const std::uint32_t* argb, std::uint8_t* rgba, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i, rgba += 4) {
    const std::uint32_t pixel = argb[i];
    const std::uint32_t alpha = pixel >> 24;
    if (alpha == 0) {
      rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
      continue;
    }
    // Adding half of alpha rounds to nearest: a stored 64 at alpha 128 gives (16320 + 64) / 128 =
    // 128.
    rgba[0] = static_cast<std::uint8_t>((((pixel >> 16) & 0xff) * 255 + alpha / 2) / alpha);
    rgba[1] = static_cast<std::uint8_t>((((pixel >> 8) & 0xff) * 255 + alpha / 2) / alpha);
    rgba[2] = static_cast<std::uint8_t>(((pixel & 0xff) * 255 + alpha / 2) / alpha);
    rgba[3] = static_cast<std::uint8_t>(alpha);
  }
}

}  // namespace vellumark
