// The layer's metrics and fonts at the factor this program runs at (VELLUMARK_SCALE).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/api.h"
#include "platform/window/scale.h"

namespace {

double FactorFromEnvironment() { return std::atof(std::getenv("VELLUMARK_SCALE")); }

TEST(ScaledMetricsTest, TheFactorComesFromTheEnvironment) {
  const double factor = FactorFromEnvironment();
  ASSERT_GT(factor, 1.0);
  EXPECT_DOUBLE_EQ(platform::ScaleFactor(), factor);
  EXPECT_EQ(GetDpiForSystem(), static_cast<UINT>(std::lround(96 * factor)));
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), static_cast<int>(GetDpiForSystem()));
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), static_cast<int>(GetDpiForSystem()));
  DeleteDC(dc);
}

TEST(ScaledMetricsTest, MetricsAreScaledButTheScreenIsNot) {
  const double factor = FactorFromEnvironment();
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), std::lround(16 * factor));
  EXPECT_EQ(GetSystemMetrics(SM_CXICON), std::lround(32 * factor));
  EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), std::lround(16 * factor));
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), std::lround(22 * factor));
  EXPECT_EQ(GetSystemMetrics(SM_CMOUSEBUTTONS), 3);
  // The screen is the display's own size in its pixels, whatever the factor.
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), GetSystemMetrics(SM_CXSCREEN));
  DeleteDC(dc);
}

TEST(ScaledMetricsTest, SystemFontsAreMadeAtTheScaledSize) {
  // Text is rasterised at its scaled size: the dialog font's cell grows with the factor.
  const double factor = FactorFromEnvironment();
  HDC dc = CreateCompatibleDC(nullptr);
  TEXTMETRICA metrics{};
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  GetTextMetricsA(dc, &metrics);
  LOGFONTA font{};
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  EXPECT_EQ(font.lfHeight, -std::lround(12 * factor));
  EXPECT_GE(metrics.tmHeight, std::lround(12 * factor));
  SIZE wide{};
  GetTextExtentPoint32A(dc, "Look in:", 8, &wide);
  // At 96 dpi "Look in:" is about 40 pixels wide in the dialog font.
  EXPECT_GT(wide.cx, 35 * factor);
  DeleteDC(dc);
}

TEST(ScaledMetricsTest, MulDivRoundsHalfAwayFromZero) {
  EXPECT_EQ(MulDiv(1, 144, 96), 2);
  EXPECT_EQ(MulDiv(-1, 144, 96), -2);
  EXPECT_EQ(MulDiv(13, 120, 96), 16);
  EXPECT_EQ(MulDiv(5, 7, 0), -1);
  EXPECT_EQ(MulDiv(0x7FFFFFFF, 4, 1), -1);
}

}  // namespace

namespace {

TEST(ScaledMetricsTest, TheFocusRectangleIsAsThickAsItsDotsAndUndoesItself) {
  const int dot = platform::Scaled(1);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 40, 40);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT all{0, 0, 40, 40};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const RECT focus{4, 4, 36, 36};
  DrawFocusRect(dc, &focus);
  // Dots of dot × dot pixels along the top, the outline dot pixels wide, the inside untouched.
  for (int x = 4; x < 36; ++x) {
    const bool dark = ((x / dot) + (4 / dot)) % 2 == 0;
    EXPECT_EQ(GetPixel(dc, x, 4) == RGB(0, 0, 0), dark) << x;
  }
  for (int d = 0; d < dot; ++d) {
    EXPECT_EQ(GetPixel(dc, 4 + dot + 1, 4 + d), GetPixel(dc, 4 + dot + 1, 4)) << "row " << d;
  }
  EXPECT_EQ(GetPixel(dc, 4 + dot, 4 + dot + 2), RGB(255, 255, 255));
  DrawFocusRect(dc, &focus);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) ASSERT_EQ(GetPixel(dc, x, y), RGB(255, 255, 255)) << x << "," << y;
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
