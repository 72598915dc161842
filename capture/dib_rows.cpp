/*
 * Unpacks one stored bitmap row at a time into 8-bit samples. ConvertRow decodes the pixels for a
 * depth and hands each colour to a store object, which alone knows where the samples go. The two
 * public row functions differ only in the store they pass, so a new output layout needs a new
 * store and no new decoding.
 */
#include "capture/dib_rows.h"

namespace vellumark {
namespace {

struct InterleavedStore {
  BYTE* out;
  void operator()(int x, BYTE red, BYTE green, BYTE blue) const {
    BYTE* p = out + 3 * static_cast<std::ptrdiff_t>(x);
    p[0] = red;
    p[1] = green;
    p[2] = blue;
  }
};

struct PlanarStore {
  BYTE* out;
  std::ptrdiff_t pixel_step;
  std::ptrdiff_t plane_size;
  void operator()(int x, BYTE red, BYTE green, BYTE blue) const {
    // With pixel_step 480 and plane_size 307200, pixel 2 puts red at 960, green at 308160 and blue
    // at 615360.
    BYTE* p = out + x * pixel_step;
    p[0] = red;
    p[plane_size] = green;
    p[2 * plane_size] = blue;
  }
};

template <class Store>
void StoreEntry(const Store& store, int x, const RGBQUAD& entry) {
  store(x, entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
}

// One row in the depth's own loop, so that each pixel costs no switch.
template <class Store>
void ConvertRow(const Store& store, const BYTE* row, int width, int depth, const RGBQUAD* table) {
  switch (depth) {
    // Pixel 10 is in byte 1, shifted right by 5.
    case 1:
      // The most significant bit is the leftmost pixel.
      for (int x = 0; x < width; ++x) StoreEntry(store, x, table[(row[x / 8] >> (7 - x % 8)) & 1]);
      break;
    case 4:
      for (int x = 0; x < width; ++x) {
        // The high half is the left pixel: 0xA3 gives entry 10, then entry 3.
        const BYTE pair = row[x / 2];
        StoreEntry(store, x, table[x % 2 == 0 ? pair >> 4 : pair & 0x0F]);
      }
      break;
    case 8:
      // A byte cannot index past the table's 256 entries, so no check is needed.
      for (int x = 0; x < width; ++x) StoreEntry(store, x, table[row[x]]);
      break;
    case 16:
      // Always 5-5-5; the top bit is ignored and the samples are not stretched (31 gives 248).
      for (int x = 0; x < width; ++x) {
        // The low byte comes first: bytes 0x1F, 0x7C make 0x7C1F, which gives red 248, green 0,
        // blue 248.
        const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
        store(x, static_cast<BYTE>(((v >> 10) & 31) * 8), static_cast<BYTE>(((v >> 5) & 31) * 8),
              static_cast<BYTE>((v & 31) * 8));
      }
      break;
    case 24:
      for (int x = 0; x < width; ++x) {
        const BYTE* p = row + 3 * static_cast<std::ptrdiff_t>(x);
        // Stored as blue, green, red, hence the reversed order.
        store(x, p[2], p[1], p[0]);
      }
      break;
    default:
      break;
  }
}

}  // namespace

bool IsConvertibleDepth(int depth) {
  // Keep this list in step with the cases of ConvertRow, which writes nothing for other depths.
  return depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24;
}

void DibRowToInterleavedRGB(BYTE* out, const BYTE* row, int width, int depth,
                            const RGBQUAD* table) {
  ConvertRow(InterleavedStore{out}, row, width, depth, table);
}

void DibRowToPlanarRGB(BYTE* out, std::ptrdiff_t pixel_step, std::ptrdiff_t plane_size,
                       const BYTE* row, int width, int depth, const RGBQUAD* table) {
  ConvertRow(PlanarStore{out, pixel_step, plane_size}, row, width, depth, table);
}

void RgbToGray(BYTE* out, const BYTE* rgb, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const BYTE* p = rgb + 3 * i;
    // The sum is an int, so 3 × 255 does not wrap; 200, 100 and 51 give 117.
    out[i] = static_cast<BYTE>((p[0] + p[1] + p[2]) / 3);
  }
}

}  // namespace vellumark
