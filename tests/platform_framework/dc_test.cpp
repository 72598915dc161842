// CDC's fills on a window's client area, pixel by pixel.
#include <gtest/gtest.h>

#include "framework_test_support.h"

namespace framework_test {
namespace {

class DcTest : public HeadlessTest {};

TEST_F(DcTest, FillSolidRectAndDraw3dRect) {
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, CFrameWnd::DefaultClassName(), "dc", WS_POPUP | WS_VISIBLE, 0, 0,
                           100, 100, nullptr, nullptr));
  wnd.UpdateWindow();
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), green = RGB(0, 255, 0);
  const COLORREF white = RGB(255, 255, 255);
  {
    CClientDC dc(&wnd);
    dc.FillSolidRect(10, 10, 20, 10, red);
    dc.Draw3dRect(CRect(40, 40, 50, 48), blue, green);
  }
  const platform::testing::Pixels p = platform::testing::ReadWindowPixels(wnd.m_hWnd);
  struct Case {
    int x, y;
    COLORREF expected;
  };
  const Case cases[] = {
      {10, 10, red},   {29, 19, red},    {30, 10, white}, {10, 20, white},  // the fill
      {40, 40, blue},  {48, 40, blue},   {40, 46, blue},                    // top and left
      {49, 40, green}, {49, 47, green},  {40, 47, green},                   // right and bottom
      {45, 44, white},                                                       // inside untouched
  };
  for (const Case& c : cases) {
    EXPECT_EQ(p.ColorAt(c.x, c.y), c.expected) << c.x << ", " << c.y;
  }
}

TEST_F(DcTest, GetDcGivesAWrapperThatReleaseDcFrees) {
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, CFrameWnd::DefaultClassName(), "dc", WS_POPUP | WS_VISIBLE, 0, 0,
                           50, 50, nullptr, nullptr));
  CDC* dc = wnd.GetDC();
  ASSERT_NE(dc, nullptr);
  ASSERT_NE(dc->m_hDC, nullptr);
  dc->FillSolidRect(0, 0, 5, 5, RGB(1, 2, 3));
  EXPECT_EQ(wnd.ReleaseDC(dc), 1);
  EXPECT_EQ(platform::testing::ReadWindowPixels(wnd.m_hWnd).ColorAt(4, 4), RGB(1, 2, 3));
}

}  // namespace
}  // namespace framework_test
