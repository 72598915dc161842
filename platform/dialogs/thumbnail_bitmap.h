// A thumbnail made ready for the screen: its pixels over a background, in a bitmap.
#pragma once

#include <cstdint>

#include "platform/thumbnails/thumbnail_image.h"
#include "platform/types.h"

namespace platform::dialogs {

// One row of straight-alpha blue, green, red, alpha pixels laid over `background`, written as
// blue, green, red, 0.
void CompositeRow(std::uint8_t* bgrx, const std::uint8_t* bgra, int count, COLORREF background);

// A 32-bit top-down DIB section of the thumbnail over `background`; null when it cannot be made.
// The caller deletes it.
HBITMAP ThumbnailBitmap(const thumbnails::ThumbnailImage& image, COLORREF background);

}  // namespace platform::dialogs
