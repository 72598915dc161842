// Decodes the frames drivers deliver, picture row by picture row, to 24-bit blue-green-red: for
// the preview drawn in a capture window and for the DIB that WM_CAP_EDIT_COPY puts on the
// clipboard. Uncompressed frames of 1, 4, 8 (colour table), 16 (5-5-5), 24 and 32 bits, stored
// bottom-up or (negative height) top-down, and packed YUV (YUY2, YUYV, UYVY), always top-down.
#pragma once

#include <cstddef>

#include "platform/capture/capture_driver.h"

namespace platform::capture {

// The picture's size, or nothing when the format cannot be decoded.
struct PictureSize {
  int width = 0;
  int height = 0;
  explicit operator bool() const { return width > 0 && height > 0; }
};
PictureSize DecodableSize(const FrameFormat& format);

// Picture row `y` (0 is the top) into `bgr`, 3 bytes a pixel. A row that the frame's `size`
// bytes do not wholly hold comes out black, as do colour indices beyond the table.
void DecodeFrameRow(const FrameFormat& format, const BYTE* bytes, std::size_t size, int y,
                    BYTE* bgr);

}  // namespace platform::capture
