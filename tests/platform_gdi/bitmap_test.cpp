// Bitmaps and DIB sections: the memory layout callers write through, and the descriptions
// GetObjectA gives.
#include <gtest/gtest.h>

#include <cstring>

#include "gdi_test_support.h"

namespace {

using gdi_test::DibInfo;

struct DibCase {
  const char* name;
  int header_height;    // as written in the header
  int memory_row_of_top;  // where the top row (y = 0) lies in memory
};

class DibLayout : public ::testing::TestWithParam<DibCase> {};

// 3 × 2 pixels: a pixel drawn at (x, y) must appear as the bytes blue, green, red, 0 at the
// memory row the header's height sign says.
TEST_P(DibLayout, PixelsLieWhereTheHeaderSays) {
  const DibCase c = GetParam();
  BITMAPINFO info = DibInfo(3, c.header_height);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_NE(bits, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);

  EXPECT_EQ(SetPixel(dc, 2, 0, RGB(10, 20, 30)), RGB(10, 20, 30));
  const auto* bytes = static_cast<const unsigned char*>(bits);
  const unsigned char* pixel = bytes + (c.memory_row_of_top * 3 + 2) * 4;
  EXPECT_EQ(pixel[0], 30);  // blue
  EXPECT_EQ(pixel[1], 20);  // green
  EXPECT_EQ(pixel[2], 10);  // red
  EXPECT_EQ(pixel[3], 0);
  // Rows have no gap: the other row is exactly 12 bytes away, and untouched (zero).
  const unsigned char* other = bytes + ((1 - c.memory_row_of_top) * 3 + 2) * 4;
  EXPECT_EQ(std::memcmp(other, "\0\0\0\0", 4), 0);

  // Memory written directly is what drawing reads back.
  auto* words = static_cast<std::uint32_t*>(bits);
  words[(1 - c.memory_row_of_top) * 3 + 0] = 0x00112233;  // bottom row, x = 0
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0x11, 0x22, 0x33));

  BITMAP described{};
  EXPECT_EQ(GetObjectA(bitmap, sizeof described, &described), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(described.bmWidth, 3);
  EXPECT_EQ(described.bmHeight, 2);
  EXPECT_EQ(described.bmWidthBytes, 12);
  EXPECT_EQ(described.bmBitsPixel, 32);
  EXPECT_EQ(described.bmPlanes, 1);
  EXPECT_EQ(described.bmBits, bits);

  SelectObject(dc, old);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(bitmap));
}

INSTANTIATE_TEST_SUITE_P(BothRowOrders, DibLayout,
                         ::testing::Values(DibCase{"top_down", -2, 0}, DibCase{"bottom_up", 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bitmap, CompatibleBitmapIsBlack32BitWithoutPixelPointer) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 5, 4);
  ASSERT_NE(bitmap, nullptr);
  BITMAP described{};
  EXPECT_EQ(GetObjectA(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
  ASSERT_EQ(GetObjectA(bitmap, sizeof described, &described), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(described.bmWidth, 5);
  EXPECT_EQ(described.bmHeight, 4);
  EXPECT_EQ(described.bmBitsPixel, 32);
  EXPECT_EQ(described.bmBits, nullptr);
  // A buffer too small for the description gets nothing.
  EXPECT_EQ(GetObjectA(bitmap, sizeof described - 1, &described), 0);

  HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 4, 3), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 5, 3), CLR_INVALID);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

TEST(Bitmap, UnsupportedOrAbsurdHeadersFailWithoutMemory) {
  struct Case {
    const char* name;
    void (*change)(BITMAPINFO&);
    UINT usage;
  };
  const Case cases[] = {
      {"24 bits", [](BITMAPINFO& i) { i.bmiHeader.biBitCount = 24; }, DIB_RGB_COLORS},
      {"compressed", [](BITMAPINFO& i) { i.bmiHeader.biCompression = 3; }, DIB_RGB_COLORS},
      {"zero width", [](BITMAPINFO& i) { i.bmiHeader.biWidth = 0; }, DIB_RGB_COLORS},
      {"zero height", [](BITMAPINFO& i) { i.bmiHeader.biHeight = 0; }, DIB_RGB_COLORS},
      {"short header", [](BITMAPINFO& i) { i.bmiHeader.biSize = 12; }, DIB_RGB_COLORS},
      {"palette usage", [](BITMAPINFO&) {}, 1},
      {"too large", [](BITMAPINFO& i) { i.bmiHeader.biWidth = i.bmiHeader.biHeight = 100000; },
       DIB_RGB_COLORS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BITMAPINFO info = DibInfo(4, -4);
    c.change(info);
    void* bits = &info;  // must be cleared on failure
    EXPECT_EQ(CreateDIBSection(nullptr, &info, c.usage, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
  }
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, -1, 4), nullptr);
}

}  // namespace
