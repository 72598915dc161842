// The two DIB converters: a whole device-independent bitmap (header, colour table, rows stored
// bottom-up) to an image of 8-bit red, green and blue samples, either interleaved (red, green,
// blue of each pixel, rows from the top) or as three planes (red, green, blue), each plane
// stored column by column, each column from the top. Start at DibToInterleavedRGB; the rows are
// converted by dib_rows.h. No window system.
//
// The converters trust the sizes they are given, as their callers' DIBs come with none: a
// caller checks with DibFitsIn that what the header claims lies inside the bytes it holds.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

namespace vellumark {

// `out` holds width × height × 3 bytes. Nothing is written when the width or the height is 0
// or less, or for a depth other than 1, 4, 8, 16 and 24. Colour-table indices beyond the
// entries the DIB supplies give black.
void DibToInterleavedRGB(const BYTE* dib, LONG width, LONG height, WORD depth,
                         DWORD colour_count, DWORD header_size, BYTE* out);
void DibToPlanarRGB(const BYTE* dib, LONG width, LONG height, WORD depth, DWORD colour_count,
                    DWORD header_size, BYTE* out);

// Where the converters look in a DIB: the colour table right after the header (depths of 8
// bits or less: `colour_count` entries, or 2 to the power of the depth when that is 0), the
// pixel rows after the table, each row `stride` bytes.
struct DibLayout {
  std::uint64_t entries = 0;
  std::uint64_t stride = 0;
  std::uint64_t pixel_offset = 0;
};
DibLayout LayoutOfDib(LONG width, WORD depth, DWORD colour_count, DWORD header_size);

// True when the header, the colour table and `height` rows (none for a height of 0 or less)
// lie within the first `available` bytes of the DIB.
bool DibFitsIn(std::uint64_t available, LONG width, LONG height, WORD depth, DWORD colour_count,
               DWORD header_size);
// The same for pixel rows that start `pixel_offset` bytes in, each `stride` bytes.
bool PixelsFitIn(std::uint64_t available, std::uint64_t pixel_offset, std::uint64_t stride,
                 LONG height);

// The layouts of the output image.
enum class RgbLayout { Interleaved, Planar };

// The converters' common part, for a caller whose colour table and pixel rows are not where a
// DIB would keep them: `table` holds 256 entries, `pixels` the first stored row.
void ConvertDibPixels(const BYTE* pixels, std::uint64_t stride, LONG width, LONG height,
                      WORD depth, const RGBQUAD* table, BYTE* out, RgbLayout layout);

// A 256-entry table: the first min(entries, 256) entries of `source` (4 bytes each: blue,
// green, red, reserved), black after them.
void LoadColourTable(const BYTE* source, std::uint64_t entries, RGBQUAD* table);

}  // namespace vellumark
