#include "filedialog/preview_bitmap.h"

#include <cstdint>
#include <memory>

#include "filedialog/bgrx.h"

namespace vellumark {
namespace {

struct BitmapDeleter {
  void operator()(HBITMAP__* bitmap) const { DeleteObject(bitmap); }
};
using OwnedBitmap = std::unique_ptr<HBITMAP__, BitmapDeleter>;

struct MemoryDCDeleter {
  void operator()(HDC__* dc) const { DeleteDC(dc); }
};
using OwnedMemoryDC = std::unique_ptr<HDC__, MemoryDCDeleter>;

// Keeps `bitmap` selected into `dc` for its lifetime and then selects the previous object back,
// so that the memory context can be deleted without taking the bitmap with it.
class Selection {
 public:
  Selection(HDC dc, HBITMAP bitmap) : dc_(dc), previous_(SelectObject(dc, bitmap)) {}
  ~Selection() {
    if (previous_ != nullptr) SelectObject(dc_, previous_);
  }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
  bool Selected() const { return previous_ != nullptr; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

BITMAPINFO TopDownBgrxInfo(LONG columns, LONG rows) {
  BITMAPINFO info{};
  BITMAPINFOHEADER& header = info.bmiHeader;
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = columns;
  header.biHeight = -rows;  // rows run from the top down
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  return info;
}

}  // namespace

bool BlitPreviewBitmap(const Magick::Image& picture, HDC dc, int x, int y) {
  const std::size_t columns = picture.columns();
  const std::size_t rows = picture.rows();
  const Magick::PixelPacket* pixels = picture.getConstPixels(0, 0, columns, rows);
  if (pixels == nullptr) return false;

  const BITMAPINFO info =
      TopDownBgrxInfo(static_cast<LONG>(columns), static_cast<LONG>(rows));
  void* bits = nullptr;
  const OwnedBitmap bitmap(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (bitmap == nullptr || bits == nullptr) return false;
  ConvertToBgrx(pixels, columns * rows, static_cast<std::uint8_t*>(bits));

  const OwnedMemoryDC memory(CreateCompatibleDC(dc));
  if (memory == nullptr) return false;
  const Selection selection(memory.get(), bitmap.get());
  if (!selection.Selected()) return false;
  return BitBlt(dc, x, y, static_cast<int>(columns), static_cast<int>(rows), memory.get(), 0, 0,
                SRCCOPY) != FALSE;
}

}  // namespace vellumark
