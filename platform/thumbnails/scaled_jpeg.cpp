#include "platform/thumbnails/scaled_jpeg.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <memory>
#include <utility>

namespace platform::thumbnails {
namespace {

struct ErrorExit {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void JumpOut(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorExit*>(info->err)->jump, 1);
}

// Damage the decoder works around (a cut file, corrupt data) is shown as far as it goes.
void IgnoreMessage(j_common_ptr, int) {}

// The smallest of libjpeg's scales n/8 whose picture still covers `at_least`.
int ScaleEighths(int width, int height, PixelSize at_least) {
  for (int eighths = 1; eighths < 8; ++eighths) {
    if ((width * eighths + 7) / 8 >= at_least.width && (height * eighths + 7) / 8 >= at_least.height) {
      return eighths;
    }
  }
  return 8;
}

}  // namespace

std::optional<RgbPicture> DecodeScaledJpeg(std::string_view jpeg, PixelSize at_least,
                                           const std::atomic<bool>* cancelled) {
  jpeg_decompress_struct info{};
  ErrorExit error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JumpOut;
  error.manager.emit_message = IgnoreMessage;
  // The picture lives on the heap behind a pointer set before the jump point and never changed
  // after it, so that a jump back leaves it whole for its destructor.
  const auto picture = std::make_unique<RgbPicture>();
  if (setjmp(error.jump) != 0) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()),
               static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  if (info.data_precision != 8 ||
      (info.jpeg_color_space != JCS_GRAYSCALE && info.jpeg_color_space != JCS_YCbCr &&
       info.jpeg_color_space != JCS_RGB)) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  info.out_color_space = JCS_RGB;
  info.scale_num = static_cast<unsigned>(ScaleEighths(static_cast<int>(info.image_width),
                                                      static_cast<int>(info.image_height),
                                                      at_least));
  info.scale_denom = 8;
  jpeg_start_decompress(&info);
  picture->width = static_cast<int>(info.output_width);
  picture->height = static_cast<int>(info.output_height);
  const std::size_t stride = static_cast<std::size_t>(picture->width) * 3;
  picture->rgb.resize(stride * picture->height);
  while (info.output_scanline < info.output_height) {
    if (cancelled != nullptr && cancelled->load(std::memory_order_relaxed)) {
      jpeg_destroy_decompress(&info);
      return std::nullopt;
    }
    JSAMPROW row = picture->rgb.data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return std::move(*picture);
}

RgbPicture TurnedUpright(const RgbPicture& picture, int orientation) {
  if (orientation < 2 || orientation > 8) return picture;
  const bool sideways = orientation >= 5;
  RgbPicture upright;
  upright.width = sideways ? picture.height : picture.width;
  upright.height = sideways ? picture.width : picture.height;
  upright.rgb.resize(picture.rgb.size());
  const int w = picture.width;
  const int h = picture.height;
  for (int y = 0; y < upright.height; ++y) {
    for (int x = 0; x < upright.width; ++x) {
      // Where upright (x, y) is stored, by the tag's definition of each orientation.
      int sx = x;
      int sy = y;
      switch (orientation) {
        case 2: sx = w - 1 - x; break;
        case 3: sx = w - 1 - x, sy = h - 1 - y; break;
        case 4: sy = h - 1 - y; break;
        case 5: sx = y, sy = x; break;
        case 6: sx = y, sy = h - 1 - x; break;
        case 7: sx = w - 1 - y, sy = h - 1 - x; break;
        case 8: sx = w - 1 - y, sy = x; break;
      }
      const std::uint8_t* from = picture.rgb.data() + (static_cast<std::size_t>(sy) * w + sx) * 3;
      std::uint8_t* to = upright.rgb.data() + (static_cast<std::size_t>(y) * upright.width + x) * 3;
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
  }
  return upright;
}

}  // namespace platform::thumbnails
