// DrawBitmap and DrawPixels on a running window: the aspect fit, the top-to-bottom mirror, the
// six pixel formats, nearest sampling, unknown formats, and missing sources.
#include <gtest/gtest.h>

#include <vector>

#include "float_window_support.h"
#include "test_bitmaps.h"

namespace {

using namespace float_test;
using platform::testing::Pixels;
using vellumark::FloatWindow;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

void ExpectSize(const RECT& r, LONG width, LONG height) {
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, width);
  EXPECT_EQ(r.bottom, height);
}

class PictureDrawing : public Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    window_ = std::make_unique<RunningWindow>();
    // Most expected positions in these tests rest on this square client; the tests that need
    // another shape size it again themselves.
    SizeClient(**window_, 300, 300);
  }
  void TearDown() override {
    // The window goes first, so its thread is stopped before the base class clears the recorded
    // messages.
    window_.reset();
    Headless::TearDown();
  }
  FloatWindow& window() { return **window_; }

 private:
  std::unique_ptr<RunningWindow> window_;
};

TEST_F(PictureDrawing, DrawBitmapFitsAndMirrorsUnlessUpright) {
  // 100 × 50: the top half red, the bottom half blue; fitted to 300 × 150, painted at (0, 75).
  test_bitmaps::Bitmap bitmap(100, 50, [](int, int y) { return y < 25 ? kRed : kBlue; });
  const std::vector<std::uint32_t> before(bitmap.bits, bitmap.bits + 100 * 50);
  struct Case {
    BYTE upright;
    COLORREF top, bottom;
  };
  // Any value other than 0 counts as upright: 7 gives the same picture as 1, and 0 swaps the two
  // colours.
  for (const Case c : {Case{1, kRed, kBlue}, Case{0, kBlue, kRed}, Case{7, kRed, kBlue}}) {
    SCOPED_TRACE(static_cast<int>(c.upright));
    ASSERT_EQ(window().DrawBitmap(bitmap.handle, c.upright), 1);
    ExpectSize(window().Take().picture_rect, 300, 150);
    const Pixels pixels = PaintedPixels(window());
    EXPECT_EQ(pixels.ColorAt(150, 74), Background());
    // Each source row becomes three, so the change of colour after 25 rows falls at 75 + 25 × 3 =
    // 150. The upper half covers rows 75 to 149 and the lower half 150 to 224.
    EXPECT_EQ(pixels.ColorAt(0, 75), c.top);
    EXPECT_EQ(pixels.ColorAt(299, 149), c.top);
    EXPECT_EQ(pixels.ColorAt(0, 150), c.bottom);
    EXPECT_EQ(pixels.ColorAt(299, 224), c.bottom);
    EXPECT_EQ(pixels.ColorAt(150, 225), Background());
  }
  // The caller's bitmap is untouched and free to be deleted.
  EXPECT_EQ(std::vector<std::uint32_t>(bitmap.bits, bitmap.bits + 100 * 50), before);
  EXPECT_TRUE(DeleteObject(bitmap.handle));
  // Nulled because the test has just deleted the object that this handle named.
  bitmap.handle = nullptr;
}

TEST_F(PictureDrawing, EqualRatiosTakeTheFullHeightBranch) {
  SizeClient(window(), 300, 200);
  test_bitmaps::Bitmap bitmap(600, 400, [](int, int) { return kRed; });
  ASSERT_EQ(window().DrawBitmap(bitmap.handle, 1), 1);
  // 600 × 200 ÷ 400 = 300, so the picture fills the client with no background left on any side.
  ExpectSize(window().Take().picture_rect, 300, 200);
  // A source one row shorter is relatively wider: full width, 199 rows (399 × 300 ÷ 600).
  test_bitmaps::Bitmap wider(600, 399, [](int, int) { return kRed; });
  ASSERT_EQ(window().DrawBitmap(wider.handle, 1), 1);
  ExpectSize(window().Take().picture_rect, 300, 199);
}

TEST_F(PictureDrawing, NoBitmapOrBufferClearsTheWindow) {
  const BYTE gray = 0x40;
  ASSERT_EQ(window().DrawPixels(&gray, 1, 1, 1), 1);
  window().SetText(3, 3, "x");
  EXPECT_EQ(window().DrawBitmap(nullptr, 1), 0);
  EXPECT_FALSE(window().Take().has_picture);
  // No paint may be left waiting for a picture that has been dropped.
  EXPECT_FALSE(window().picture_pending);

  ASSERT_EQ(window().DrawPixels(&gray, 1, 1, 1), 1);
  window().SetText(3, 3, "x");
  // A missing buffer gives −1, where a missing bitmap gives 0; both drop the picture and the text.
  EXPECT_EQ(window().DrawPixels(nullptr, 1, 1, 1), -1);
  const FloatWindow::Snapshot after = window().Take();
  EXPECT_FALSE(after.has_picture);
  EXPECT_EQ(after.text_x, -1);
  EXPECT_EQ(PixelsNow(window()).ColorAt(150, 150), Background());
}

TEST_F(PictureDrawing, EachFormatCodeReadsItsBytesAndRowOrder) {
  // A buffer one pixel wide and two high, fitted to 150 × 300 at (75, 0): row 0 of the buffer
  // is the picture's top half for positive codes and its bottom half for negative ones.
  struct Case {
    int code;
    std::vector<BYTE> bytes;
    COLORREF first_row, second_row;
  };
  const Case cases[] = {
      {1, {10, 200}, RGB(10, 10, 10), RGB(200, 200, 200)},
      {2, {255, 0, 0, 0, 0, 255}, kRed, kBlue},  // red, green, blue
      {3, {255, 0, 0, 0, 0, 255}, kBlue, kRed},  // blue, green, red
      {2, {1, 2, 3, 4, 5, 6}, RGB(1, 2, 3), RGB(4, 5, 6)},
      {3, {1, 2, 3, 4, 5, 6}, RGB(3, 2, 1), RGB(6, 5, 4)},
  };
  for (const Case& c : cases) {
    // The sign changes only the order of the rows, not that of the channels. With code −2 and the
    // bytes of a red and then a blue pixel, the red first row ends up in the lower half.
    for (int sign : {1, -1}) {
      const int code = sign * c.code;
      SCOPED_TRACE(code);
      ASSERT_EQ(window().DrawPixels(c.bytes.data(), 1, 2, code), 1);
      ExpectSize(window().Take().picture_rect, 150, 300);
      const Pixels pixels = PaintedPixels(window());
      const COLORREF top = sign > 0 ? c.first_row : c.second_row;
      const COLORREF bottom = sign > 0 ? c.second_row : c.first_row;
      EXPECT_EQ(pixels.ColorAt(75, 0), top);
      // The picture is 150 wide, so it covers columns 75 to 224, and its two rows meet between 149
      // and 150. The checks take opposite corners of each half and then one column beyond either
      // side.
      EXPECT_EQ(pixels.ColorAt(224, 149), top);
      EXPECT_EQ(pixels.ColorAt(75, 150), bottom);
      EXPECT_EQ(pixels.ColorAt(224, 299), bottom);
      EXPECT_EQ(pixels.ColorAt(74, 150), Background());
      EXPECT_EQ(pixels.ColorAt(225, 150), Background());
    }
  }
}

TEST_F(PictureDrawing, UnknownFormatCodesStoreAPictureWithNoPixelSet) {
  // Three bytes per pixel, as many as the widest known format reads, all of one value that would
  // be easy to recognise if it were copied.
  const std::vector<BYTE> bytes(300 * 150 * 3, 0x77);
  for (int code : {0, 4, -4}) {
    SCOPED_TRACE(code);
    window().SetText(1, 1, "x");
    EXPECT_EQ(window().DrawPixels(bytes.data(), 300, 150, code), 1);
    const FloatWindow::Snapshot after = window().Take();
    EXPECT_TRUE(after.has_picture);
    ExpectSize(after.picture_rect, 300, 150);
    EXPECT_EQ(after.text_x, -1);
    // Only the buffer's gray is ruled out, since the colour of pixels that were not set is not
    // fixed here. The point lies inside the picture, which covers rows 75 to 224.
    EXPECT_NE(PaintedPixels(window()).ColorAt(150, 150), RGB(0x77, 0x77, 0x77));
  }
}

TEST_F(PictureDrawing, FourByFourToTwoByTwoTakesColumnsAndRowsZeroAndTwo) {
  SizeClient(window(), 2, 2);
  std::vector<BYTE> gray(16);
  for (int i = 0; i < 16; ++i) gray[i] = static_cast<BYTE>(10 * i);  // row r, column c: 40r + 10c
  // Each target position reads the source at twice its index, so 0 takes 0 and 1 takes 2. Target
  // (1, 1) is therefore row 2, column 2: 80 + 20 = 100. Averaging would show at once, as the first
  // four values, 0, 10, 40 and 50, would give 25 instead of 0.
  ASSERT_EQ(window().DrawPixels(gray.data(), 4, 4, 1), 1);
  const Pixels pixels = PaintedPixels(window());
  EXPECT_EQ(pixels.ColorAt(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(pixels.ColorAt(1, 0), RGB(20, 20, 20));
  EXPECT_EQ(pixels.ColorAt(0, 1), RGB(80, 80, 80));
  EXPECT_EQ(pixels.ColorAt(1, 1), RGB(100, 100, 100));
}

TEST_F(PictureDrawing, AnEmptySourceStoresAnEmptyPicture) {
  const BYTE gray = 0x40;
  // A width of 0, like negative sides below, is not an error: the call returns 1 and stores a
  // picture whose rectangle is 0 × 0.
  EXPECT_EQ(window().DrawPixels(&gray, 0, 5, 1), 1);
  ExpectSize(window().Take().picture_rect, 0, 0);
  EXPECT_EQ(window().DrawPixels(&gray, -3, -3, 1), 1);
  ExpectSize(window().Take().picture_rect, 0, 0);
  // The loop still has to paint and lower its pending flag for the empty picture, or this wait
  // would time out; the window then shows background only.
  EXPECT_EQ(PaintedPixels(window()).ColorAt(150, 150), Background());
}

}  // namespace
