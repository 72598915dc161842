#include "platform/gdi/bitmap.h"

#include <new>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"

namespace platform::gdi {

namespace {

// Keeps width × height × 4 well inside what a size_t and the allocator handle, so that an absurd
// header fails cleanly instead of overflowing.
constexpr std::size_t kMaxPixels = std::size_t{1} << 28;

bool SizeAllowed(int width, int height) {
  return width > 0 && height > 0 &&
         static_cast<std::size_t>(width) * static_cast<std::size_t>(height) <= kMaxPixels;
}

}  // namespace

std::shared_ptr<Bitmap> Bitmap::Make(int width, int height, Rows rows, Memory memory) {
  if (!SizeAllowed(width, height)) return nullptr;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::unique_ptr<std::uint32_t[]> pixels(new (std::nothrow) std::uint32_t[count]());
  if (!pixels) return nullptr;
  return std::make_shared<Bitmap>(width, height, rows, memory, std::move(pixels));
}

Bitmap::Bitmap(int width, int height, Rows rows, Memory memory,
               std::unique_ptr<std::uint32_t[]> pixels)
    : GdiObject(kKind),
      width_(width),
      height_(height),
      rows_(rows),
      memory_(memory),
      pixels_(std::move(pixels)) {}

std::uint32_t* Bitmap::TopRow() {
  if (rows_ == Rows::TopDown) return pixels_.get();
  return pixels_.get() + static_cast<std::size_t>(height_ - 1) * static_cast<std::size_t>(width_);
}

}  // namespace platform::gdi

// A compatible bitmap is always 32-bit here, whatever the context holds: a fresh memory context
// would give a monochrome bitmap on the desktop, a trap no caller of this layer wants. A zero
// size gives the platform's 1 × 1 bitmap.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  using platform::gdi::Bitmap;
  if (dc && !platform::gdi::FindDeviceContext(dc)) return nullptr;
  if (width < 0 || height < 0) return nullptr;
  if (width == 0 || height == 0) width = height = 1;
  auto bitmap = Bitmap::Make(width, height, Bitmap::Rows::TopDown, Bitmap::Memory::Compatible);
  if (!bitmap) return nullptr;
  return static_cast<HBITMAP>(platform::gdi::ObjectTable::Get().Add(std::move(bitmap)));
}

// Only 32-bit uncompressed DIB sections in process memory are offered; everything else fails
// (result nullptr, *bits nullptr) instead of handing out memory of a layout the caller did not
// ask for.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
  using platform::gdi::Bitmap;
  if (bits) *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS || section || offset != 0) return nullptr;
  if (dc && !platform::gdi::FindDeviceContext(dc)) return nullptr;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biBitCount != 32 ||
      header.biCompression != BI_RGB || header.biPlanes != 1 || header.biWidth <= 0 ||
      header.biHeight == 0 || header.biHeight == INT32_MIN) {
    return nullptr;
  }
  const bool top_down = header.biHeight < 0;
  const int height = top_down ? -header.biHeight : header.biHeight;
  auto bitmap = Bitmap::Make(header.biWidth, height,
                             top_down ? Bitmap::Rows::TopDown : Bitmap::Rows::BottomUp,
                             Bitmap::Memory::DibSection);
  if (!bitmap) return nullptr;
  void* memory = bitmap->Bits();
  HBITMAP handle = static_cast<HBITMAP>(platform::gdi::ObjectTable::Get().Add(std::move(bitmap)));
  if (bits) *bits = memory;
  return handle;
}
