/*
 * Turns one picture row at a time into blue-green-red bytes, whatever the frame's layout. The
 * format is checked first, and that check yields the width and height from which the row's place
 * in the frame is worked out. The row is then unpacked according to its compression and bit depth.
 * No state is kept between calls, so rows may be decoded in any order.
 */
#include "platform/capture/frame_decode.h"

#include <cstdint>
#include <cstring>
#include <cstdlib>

#include "platform/capture/packed_yuv.h"
#include "platform/capture/vfw.h"

namespace platform::capture {
namespace {

// Frames larger than this many pixels are refused rather than decoded.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 28;

bool IsPackedYuv(DWORD compression) {
  return compression == kFourCCYuy2 || compression == kFourCCYuyv || compression == kFourCCUyvy;
}

// Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, so 16 bytes. Packed YUV
// rounds up to whole pairs, so 5 pixels take 3 pairs, 12 bytes.
std::uint64_t RowBytes(const BITMAPINFOHEADER& h, int width) {
  if (IsPackedYuv(h.biCompression)) return (static_cast<std::uint64_t>(width) + 1) / 2 * 4;
  return (static_cast<std::uint64_t>(width) * h.biBitCount + 31) / 32 * 4;
}

// The leftmost pixel sits in the highest bits: at depth 1, pixel 10 is bit 5 of byte 1.
void IndexedRow(BYTE* bgr, const BYTE* row, int width, int depth, const FrameFormat& format) {
  const int per_byte = 8 / depth;
  const int mask = (1 << depth) - 1;
  for (int x = 0; x < width; ++x) {
    const int shift = (per_byte - 1 - x % per_byte) * depth;
    const std::size_t index = (row[x / per_byte] >> shift) & mask;
    if (index < format.colours.size()) {
      const RGBQUAD& c = format.colours[index];
      bgr[3 * x] = c.rgbBlue;
      bgr[3 * x + 1] = c.rgbGreen;
      bgr[3 * x + 2] = c.rgbRed;
    } else {
      std::memset(bgr + 3 * x, 0, 3);
    }
  }
}

}  // namespace

PictureSize DecodableSize(const FrameFormat& format) {
  const BITMAPINFOHEADER& h = format.header;
  // INT32_MIN is refused because its absolute value does not fit an int.
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return {};
  const int width = h.biWidth;
  const int height = std::abs(h.biHeight);
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxPixels) return {};
  if (IsPackedYuv(h.biCompression)) return {width, height};
  if (h.biCompression != BI_RGB) return {};
  switch (h.biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32:
      return {width, height};
    default:
      return {};
  }
}

void DecodeFrameRow(const FrameFormat& format, const BYTE* bytes, std::size_t size, int y,
                    BYTE* bgr) {
  const PictureSize picture = DecodableSize(format);
  const BITMAPINFOHEADER& h = format.header;
  const int width = picture.width;
  const std::uint64_t row_bytes = RowBytes(h, width);
  // Positive heights store the bottom row first; packed YUV is always stored top row first.
  const bool top_down = h.biHeight < 0 || IsPackedYuv(h.biCompression);
  const std::uint64_t stored = top_down ? y : picture.height - 1 - y;
  const std::uint64_t offset = stored * row_bytes;
  // An undecodable format has width 0, so nothing is written to `bgr`. The tests on `y` come
  // before `offset` is used, as an out-of-range row may have wrapped round in the unsigned
  // arithmetic.
  if (!picture || y < 0 || y >= picture.height || offset + row_bytes > size) {
    std::memset(bgr, 0, 3 * static_cast<std::size_t>(width));
    return;
  }
  const BYTE* row = bytes + offset;
  // Must precede the next test, which is also true for UYVY.
  if (h.biCompression == kFourCCUyvy) return UyvyRowToBgr(bgr, row, width);
  if (IsPackedYuv(h.biCompression)) return Yuy2RowToBgr(bgr, row, width);
  switch (h.biBitCount) {
    case 1: case 4: case 8:
      IndexedRow(bgr, row, width, h.biBitCount, format);
      break;
    case 16:
      for (int x = 0; x < width; ++x) {
        const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
        // Blue is in the low five bits; 31 becomes 248.
        bgr[3 * x] = static_cast<BYTE>((v & 31) << 3);
        bgr[3 * x + 1] = static_cast<BYTE>(((v >> 5) & 31) << 3);
        bgr[3 * x + 2] = static_cast<BYTE>(((v >> 10) & 31) << 3);
      }
      break;
    case 24:
      std::memcpy(bgr, row, 3 * static_cast<std::size_t>(width));
      break;
    case 32:
      for (int x = 0; x < width; ++x) std::memcpy(bgr + 3 * x, row + 4 * x, 3);
      break;
  }
}

}  // namespace platform::capture
