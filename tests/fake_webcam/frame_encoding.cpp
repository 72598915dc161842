/*
 * Turns a picture of red, green and blue bytes into either a JPEG or packed YUYV. PackYuyv walks
 * the rows and hands each to PackRow, which applies the integer colour formulas here; EncodeMjpeg
 * leaves colour conversion to libjpeg and feeds it one row at a time. Nothing is kept between
 * calls.
 */
#include "tests/fake_webcam/frame_encoding.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace fake_webcam {
namespace {

std::uint8_t Clamp(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// BT.601 studio range with 8 fractional bits.
int Luma(int r, int g, int b) { return 16 + ((66 * r + 129 * g + 25 * b + 128) >> 8); }
// The weights sum to zero, so any grey gives 128; pure blue gives 128 + ((112 * 255 + 128) >> 8) =
// 240.
int BlueDifference(int r, int g, int b) { return 128 + ((-38 * r - 74 * g + 112 * b + 128) >> 8); }
int RedDifference(int r, int g, int b) { return 128 + ((112 * r - 94 * g - 18 * b + 128) >> 8); }

void PackRow(const std::uint8_t* rgb, int width, std::uint8_t* out) {
  for (int x = 0; x + 1 < width; x += 2, rgb += 6, out += 4) {
    // Two pixels share one U and one V, taken from their average rounded up: reds of 10 and 13
    // give 12.
    const int r = (rgb[0] + rgb[3] + 1) / 2, g = (rgb[1] + rgb[4] + 1) / 2, b = (rgb[2] + rgb[5] + 1) / 2;
    out[0] = Clamp(Luma(rgb[0], rgb[1], rgb[2]));
    out[1] = Clamp(BlueDifference(r, g, b));
    out[2] = Clamp(Luma(rgb[3], rgb[4], rgb[5]));
    out[3] = Clamp(RedDifference(r, g, b));
  }
}

}  // namespace

void EncodeMjpeg(const std::uint8_t* rgb, int width, int height, int quality,
                 std::vector<std::uint8_t>& jpeg) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  // Null and zero make libjpeg allocate the output itself; jpeg_destroy_compress does not release
  // it, hence the free at the end.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Must precede the settings below, as it resets quality and sampling factors.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.dct_method = JDCT_IFAST;
  // 4:2:2, as webcams send it.
  cinfo.comp_info[0].h_samp_factor = 2;
  cinfo.comp_info[0].v_samp_factor = 1;
  // The standard Huffman tables, left out of the stream: a webcam's frames carry none and a
  // decoder of Motion-JPEG supplies them.
  for (int i = 0; i < 2; ++i) {
    cinfo.dc_huff_tbl_ptrs[i]->sent_table = TRUE;
    cinfo.ac_huff_tbl_ptrs[i]->sent_table = TRUE;
  }
  // FALSE respects the sent_table marks; TRUE would clear them and write the Huffman tables.
  jpeg_start_compress(&cinfo, FALSE);
  const int row_bytes = width * 3;
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb + static_cast<std::size_t>(cinfo.next_scanline) * row_bytes);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  // Only after jpeg_finish_compress do out and size describe the whole image.
  jpeg.assign(out, out + size);
  jpeg_destroy_compress(&cinfo);
  std::free(out);
}

void PackYuyv(const std::uint8_t* rgb, int width, int height, std::uint8_t* yuyv) {
  for (int y = 0; y < height; ++y) {
    PackRow(rgb + static_cast<std::size_t>(y) * width * 3, width, yuyv + static_cast<std::size_t>(y) * width * 2);
  }
}

}  // namespace fake_webcam
