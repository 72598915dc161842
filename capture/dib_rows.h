// Row functions that turn the stored rows of a device-independent bitmap (1, 4 and 8 bits
// through a colour table, 16 bits as 5-5-5, 24 bits as blue-green-red) into 8-bit red, green and
// blue samples, and RGB samples into gray. The converters of dib_to_rgb.h run them row by row.
// No window system.
#pragma once

#include <cstddef>

#include "platform/gdi/gdi.h"

namespace vellumark {

// True for the depths the row functions convert: 1, 4, 8, 16 and 24 bits a pixel.
bool IsConvertibleDepth(int depth);

// The first `width` pixels of one stored row, as red, green, blue at out[3x], out[3x + 1],
// out[3x + 2]. `table` holds 256 entries; it is read only for depths of 8 bits or less.
// Depths that IsConvertibleDepth refuses write nothing.
void DibRowToInterleavedRGB(BYTE* out, const BYTE* row, int width, int depth,
                            const RGBQUAD* table);

// The same pixels into three planes `plane_size` bytes apart (red, green, blue): pixel x goes
// to out[x × pixel_step] of each plane.
void DibRowToPlanarRGB(BYTE* out, std::ptrdiff_t pixel_step, std::ptrdiff_t plane_size,
                       const BYTE* row, int width, int depth, const RGBQUAD* table);

// out[i] = (red + green + blue) / 3 of the pixel at rgb[3i], truncating, for i below `count`.
// `out` may be `rgb` itself: each pixel is read before anything is written over it.
void RgbToGray(BYTE* out, const BYTE* rgb, std::size_t count);

}  // namespace vellumark
