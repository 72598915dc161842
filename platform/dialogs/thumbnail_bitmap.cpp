#include "platform/dialogs/thumbnail_bitmap.h"

#include "platform/gdi/gdi.h"

namespace platform::dialogs {
namespace {

std::uint8_t Over(std::uint8_t front, std::uint8_t back, std::uint8_t alpha) {
  return static_cast<std::uint8_t>((front * alpha + back * (255 - alpha) + 127) / 255);
}

}  // namespace

void CompositeRow(std::uint8_t* bgrx, const std::uint8_t* bgra, int count, COLORREF background) {
  const std::uint8_t back[3] = {GetBValue(background), GetGValue(background),
                                GetRValue(background)};
  for (int i = 0; i < count; ++i, bgrx += 4, bgra += 4) {
    for (int c = 0; c < 3; ++c) bgrx[c] = Over(bgra[c], back[c], bgra[3]);
    bgrx[3] = 0;
  }
}

HBITMAP ThumbnailBitmap(const thumbnails::ThumbnailImage& image, COLORREF background) {
  if (image.width <= 0 || image.height <= 0) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = image.width;
  info.bmiHeader.biHeight = -image.height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) return bitmap;
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y) {
    CompositeRow(static_cast<std::uint8_t*>(bits) + y * row, image.bgra.data() + y * row,
                 image.width, background);
  }
  return bitmap;
}

}  // namespace platform::dialogs
