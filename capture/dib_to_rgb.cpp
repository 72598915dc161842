/*
 * Finds the colour table and pixel rows of a DIB from its header fields and converts the rows to a
 * top-down RGB image. LayoutOfDib is the one place where offsets are worked out, so the size check
 * and the conversion agree on them. ConvertDib copies the table into a full 256 entries and leaves
 * the row loop to ConvertDibPixels. DibFitsIn has to be asked before converting, since the
 * converters receive no buffer size.
 */
#include "capture/dib_to_rgb.h"

#include <algorithm>
#include <cstring>

#include "capture/dib_rows.h"

namespace vellumark {
namespace {

void ConvertDib(const BYTE* dib, LONG width, LONG height, WORD depth, DWORD colour_count,
                DWORD header_size, BYTE* out, RgbLayout layout) {
  // Tested before anything is read from `dib`.
  if (width <= 0 || height <= 0 || !IsConvertibleDepth(depth)) return;
  const DibLayout dib_layout = LayoutOfDib(width, depth, colour_count, header_size);
  RGBQUAD table[256];
  LoadColourTable(dib + header_size, dib_layout.entries, table);
  ConvertDibPixels(dib + dib_layout.pixel_offset, dib_layout.stride, width, height, depth, table,
                   out, layout);
}

}  // namespace

DibLayout LayoutOfDib(LONG width, WORD depth, DWORD colour_count, DWORD header_size) {
  DibLayout layout;
  // Above 8 bits the count is ignored and no table is skipped.
  if (depth <= 8) layout.entries = colour_count != 0 ? colour_count : std::uint64_t{1} << depth;
  const std::uint64_t bits = static_cast<std::uint64_t>(std::max<LONG>(width, 0)) * depth;
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, so 16 bytes.
  layout.stride = (bits + 31) / 32 * 4;
  // An 8-bit DIB with a 40-byte header and a count of 0 has its pixels at 40 + 4 × 256 = 1064.
  layout.pixel_offset = header_size + 4 * layout.entries;
  return layout;
}

bool PixelsFitIn(std::uint64_t available, std::uint64_t pixel_offset, std::uint64_t stride,
                 LONG height) {
  // Keeps the subtraction below from wrapping.
  if (pixel_offset > available) return false;
  // A stride of 0, from a width of 0 or less, must not reach the division.
  if (height <= 0 || stride == 0) return true;
  // Divided rather than multiplied, so that no product can overflow.
  return static_cast<std::uint64_t>(height) <= (available - pixel_offset) / stride;
}

bool DibFitsIn(std::uint64_t available, LONG width, LONG height, WORD depth, DWORD colour_count,
               DWORD header_size) {
  const DibLayout layout = LayoutOfDib(width, depth, colour_count, header_size);
  return PixelsFitIn(available, layout.pixel_offset, layout.stride, height);
}

void LoadColourTable(const BYTE* source, std::uint64_t entries, RGBQUAD* table) {
  // A DIB may claim more than 256 entries: the surplus is not copied, though it still counts in
  // pixel_offset.
  const std::size_t copied = static_cast<std::size_t>(std::min<std::uint64_t>(entries, 256));
  if (copied > 0) std::memcpy(table, source, copied * sizeof(RGBQUAD));
  std::memset(table + copied, 0, (256 - copied) * sizeof(RGBQUAD));
}

void ConvertDibPixels(const BYTE* pixels, std::uint64_t stride, LONG width, LONG height,
                      WORD depth, const RGBQUAD* table, BYTE* out, RgbLayout layout) {
  if (width <= 0 || height <= 0 || !IsConvertibleDepth(depth)) return;
  const std::ptrdiff_t w = width;
  const std::ptrdiff_t h = height;
  // Stored row s is picture row h - 1 - s: the first stored row is the bottom one.
  for (std::ptrdiff_t s = 0; s < h; ++s) {
    const BYTE* row = pixels + static_cast<std::uint64_t>(s) * stride;
    const std::ptrdiff_t y = h - 1 - s;
    if (layout == RgbLayout::Interleaved) {
      DibRowToInterleavedRGB(out + 3 * y * w, row, width, depth, table);
    } else {
      // Columns are stored one after another, so neighbouring pixels of a row lie h bytes apart.
      // For a 4 × 3 picture, pixel 1 of the bottom row has red at 2 + 3 = 5, green at 17 and blue
      // at 29.
      DibRowToPlanarRGB(out + y, h, w * h, row, width, depth, table);
    }
  }
}

void DibToInterleavedRGB(const BYTE* dib, LONG width, LONG height, WORD depth,
                         DWORD colour_count, DWORD header_size, BYTE* out) {
  ConvertDib(dib, width, height, depth, colour_count, header_size, out, RgbLayout::Interleaved);
}

void DibToPlanarRGB(const BYTE* dib, LONG width, LONG height, WORD depth, DWORD colour_count,
                    DWORD header_size, BYTE* out) {
  ConvertDib(dib, width, height, depth, colour_count, header_size, out, RgbLayout::Planar);
}

}  // namespace vellumark
