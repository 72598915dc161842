// Objects and contexts: selection returns the previous object, a selected object cannot be
// deleted, a bitmap sits in one context at a time, stale handles are refused.
#include <gtest/gtest.h>

#include "gdi_test_support.h"

namespace {

TEST(Objects, SelectReturnsThePreviousAndRestoresTheDefaults) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HGDIOBJ stock_brush = SelectObject(dc, brush);
  EXPECT_EQ(stock_brush, GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, stock_brush), brush);

  HFONT font = CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
  EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));
  EXPECT_FALSE(DeleteObject(font));  // still selected
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_FALSE(DeleteObject(font));  // already gone
  EXPECT_EQ(SelectObject(dc, font), nullptr);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));  // harmless
  EXPECT_NE(GetStockObject(BLACK_PEN), nullptr);
  EXPECT_EQ(GetStockObject(9), nullptr);  // not a stock object
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), nullptr);
}

TEST(Objects, ABitmapLivesInOneContextAtATime) {
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(first);
  HBITMAP bitmap = CreateCompatibleBitmap(first, 2, 2);
  HGDIOBJ default_bitmap = SelectObject(first, bitmap);
  ASSERT_NE(default_bitmap, nullptr);
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  EXPECT_EQ(SelectObject(first, bitmap), bitmap);  // reselecting in the same one is fine
  EXPECT_FALSE(DeleteObject(bitmap));
  // Deleting the context lets the bitmap go, as on the desktop.
  EXPECT_TRUE(DeleteDC(first));
  EXPECT_NE(SelectObject(second, bitmap), nullptr);
  SelectObject(second, default_bitmap);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteDC(second));
}

TEST(Objects, ContextAttributesStartAtThePlatformDefaults) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE);
  EXPECT_EQ(SetTextColor(dc, RGB(9, 8, 7)), RGB(0, 0, 0));
  EXPECT_EQ(GetTextColor(dc), RGB(9, 8, 7));
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetBkMode(dc, 7), 0);  // no such mode
  EXPECT_EQ(SetStretchBltMode(dc, COLORONCOLOR), BLACKONWHITE);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(GetTextColor(dc), CLR_INVALID);
}

}  // namespace
