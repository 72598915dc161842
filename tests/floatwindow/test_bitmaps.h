// Bitmaps with known pixels for the floating window's tests: a 32-bit top-down DIB section
// filled from a function of (x, y), deleted when it goes out of scope.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/api.h"

namespace test_bitmaps {

struct Bitmap {
  Bitmap(int width, int height, const std::function<COLORREF(int x, int y)>& colour) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* memory = nullptr;
    handle = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    bits = static_cast<std::uint32_t*>(memory);
    for (int y = 0; bits && y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const COLORREF c = colour(x, y);
        bits[y * width + x] = static_cast<std::uint32_t>(GetBValue(c)) |
                              static_cast<std::uint32_t>(GetGValue(c)) << 8 |
                              static_cast<std::uint32_t>(GetRValue(c)) << 16;
      }
    }
  }
  ~Bitmap() {
    if (handle) DeleteObject(handle);
  }
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  HBITMAP handle = nullptr;
  std::uint32_t* bits = nullptr;
};

}  // namespace test_bitmaps
