// Test helpers: a memory context drawing into a DIB section whose pixels the test reads
// directly, and pixel constants in the layer's memory order (blue in the low byte).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/gdi.h"

namespace gdi_test {

constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kBlack = 0x00000000;
constexpr std::uint32_t kRed = 0x00FF0000;
constexpr std::uint32_t kGreen = 0x0000FF00;
constexpr std::uint32_t kBlue = 0x000000FF;

// The header of a 32-bit DIB; negative height for top-down rows.
inline BITMAPINFO DibInfo(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// A memory context with a top-down DIB section of the given size selected, every pixel set to
// `fill`; everything is released on destruction.
class DibCanvas {
 public:
  DibCanvas(int width, int height, std::uint32_t fill = kWhite) : width_(width), height_(height) {
    BITMAPINFO info = DibInfo(width, -height);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<std::uint32_t*>(bits);
    dc_ = CreateCompatibleDC(nullptr);
    previous_ = SelectObject(dc_, bitmap_);
    for (int i = 0; i < width * height; ++i) bits_[i] = fill;
  }
  ~DibCanvas() {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  DibCanvas(const DibCanvas&) = delete;
  DibCanvas& operator=(const DibCanvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  std::uint32_t* bits() const { return bits_; }
  std::uint32_t& At(int x, int y) const { return bits_[y * width_ + x]; }
  int width() const { return width_; }
  int height() const { return height_; }

  // The pixels as rows of characters, one per pixel, by the legend; '?' for anything else.
  std::vector<std::string> Picture(const std::vector<std::pair<char, std::uint32_t>>& legend) const {
    std::vector<std::string> rows;
    for (int y = 0; y < height_; ++y) {
      std::string row;
      for (int x = 0; x < width_; ++x) {
        char c = '?';
        for (auto [ch, pixel] : legend) {
          if (At(x, y) == pixel) c = ch;
        }
        row += c;
      }
      rows.push_back(row);
    }
    return rows;
  }

 private:
  int width_;
  int height_;
  HBITMAP bitmap_ = nullptr;
  std::uint32_t* bits_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

}  // namespace gdi_test
