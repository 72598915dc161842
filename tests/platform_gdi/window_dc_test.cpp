// Window contexts draw into their top-level surface at the window's origin, clipped to the
// window, mark what they change dirty, and blit to and from memory and other windows.
#include <gtest/gtest.h>

#include <memory>

#include "gdi_test_support.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/window_dc.h"

namespace {

using gdi_test::DibCanvas;
using gdi_test::kWhite;
using platform::Surface;
using platform::gdi::CreateWindowDC;
using platform::gdi::ReleaseWindowDC;

HWND FakeWindow(int n) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1000 + n)); }

std::uint32_t SurfacePixel(Surface& s, int x, int y) {
  std::lock_guard lock(s.Mutex());
  return s.Row(y)[x];
}

RECT TakeDirty(Surface& s) {
  std::lock_guard lock(s.Mutex());
  return s.TakeDirty();
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class WindowDc : public ::testing::Test {
 protected:
  std::shared_ptr<Surface> surface = std::make_shared<Surface>(20, 10);
  void SetUp() override { TakeDirty(*surface); }
};

// A child at (5, 2) of size 10 × 6 whose right part is hidden by its parent's edge at x = 12.
TEST_F(WindowDc, DrawsAtTheOriginWithinTheClipAndMarksDirty) {
  HDC dc = CreateWindowDC(FakeWindow(1), surface, {5, 2}, {5, 2, 12, 8});
  const RECT everything{-100, -100, 100, 100};
  ASSERT_NE(FillRect(dc, &everything, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 5 && x < 12 && y >= 2 && y < 8;
      ASSERT_EQ(SurfacePixel(*surface, x, y), inside ? 0u : kWhite) << x << "," << y;
    }
  }
  EXPECT_TRUE(Same(TakeDirty(*surface), {5, 2, 12, 8}));

  EXPECT_EQ(SetPixel(dc, 1, 1, RGB(255, 0, 0)), RGB(255, 0, 0));
  EXPECT_EQ(SurfacePixel(*surface, 6, 3), gdi_test::kRed);
  EXPECT_TRUE(Same(TakeDirty(*surface), {6, 3, 7, 4}));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 7, 1), CLR_INVALID);   // hidden by the parent
  EXPECT_EQ(SetPixel(dc, -1, 0, 0), CLR_INVALID);
  EXPECT_TRUE(Same(TakeDirty(*surface), {0, 0, 0, 0}));  // nothing drawn, nothing dirty

  EXPECT_EQ(platform::gdi::WindowOfDC(dc), FakeWindow(1));
  EXPECT_FALSE(DeleteDC(dc));  // window contexts are released, not deleted
  EXPECT_TRUE(ReleaseWindowDC(dc));
  EXPECT_FALSE(ReleaseWindowDC(dc));
}

TEST_F(WindowDc, BlitsBetweenWindowsAndMemory) {
  HDC top = CreateWindowDC(FakeWindow(1), surface, {0, 0}, {0, 0, 20, 10});
  HDC child = CreateWindowDC(FakeWindow(2), surface, {10, 5}, {10, 5, 14, 8});
  DibCanvas memory(4, 3, gdi_test::kBlue);
  memory.At(0, 0) = gdi_test::kRed;

  // Memory to window: lands at the child's origin, cut to its 4 × 3.
  ASSERT_TRUE(BitBlt(child, 0, 0, 6, 6, memory.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(SurfacePixel(*surface, 10, 5), gdi_test::kRed);
  EXPECT_EQ(SurfacePixel(*surface, 13, 7), gdi_test::kBlue);
  EXPECT_EQ(SurfacePixel(*surface, 14, 7), kWhite);
  EXPECT_TRUE(Same(TakeDirty(*surface), {10, 5, 14, 8}));

  // Window to window on one surface, overlapping: the top window copies the child's corner.
  ASSERT_TRUE(BitBlt(top, 11, 5, 4, 3, child, 0, 0, SRCCOPY));
  EXPECT_EQ(SurfacePixel(*surface, 11, 5), gdi_test::kRed);
  EXPECT_EQ(SurfacePixel(*surface, 14, 7), gdi_test::kBlue);

  // Window to memory: reads what the window shows, only from inside the child.
  DibCanvas back(5, 3);
  ASSERT_TRUE(BitBlt(back.dc(), 0, 0, 5, 3, child, 0, 0, SRCCOPY));
  EXPECT_EQ(back.At(1, 0), gdi_test::kRed);
  EXPECT_EQ(back.At(4, 0), kWhite);  // past the child: not read

  // Window to a window of another surface.
  auto other = std::make_shared<Surface>(4, 4);
  HDC elsewhere = CreateWindowDC(FakeWindow(3), other, {0, 0}, {0, 0, 4, 4});
  ASSERT_TRUE(BitBlt(elsewhere, 0, 0, 4, 4, child, 0, 0, SRCCOPY));
  EXPECT_EQ(SurfacePixel(*other, 1, 0), gdi_test::kRed);

  EXPECT_TRUE(ReleaseWindowDC(elsewhere));
  EXPECT_TRUE(ReleaseWindowDC(child));
  EXPECT_TRUE(ReleaseWindowDC(top));
}

TEST_F(WindowDc, SurfaceShrinkingUnderALiveContextIsSafe) {
  HDC dc = CreateWindowDC(FakeWindow(1), surface, {0, 0}, {0, 0, 20, 10});
  {
    std::lock_guard lock(surface->Mutex());
    surface->Resize(3, 2);
  }
  const RECT everything{0, 0, 20, 10};
  FillRect(dc, &everything, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(SurfacePixel(*surface, 2, 1), 0u);
  EXPECT_EQ(GetPixel(dc, 3, 0), CLR_INVALID);
  EXPECT_TRUE(ReleaseWindowDC(dc));
}

TEST_F(WindowDc, AContextWithoutASurfaceDrawsNothing) {
  HDC dc = CreateWindowDC(FakeWindow(1), nullptr, {0, 0}, {0, 0, 5, 5});
  const RECT r{0, 0, 5, 5};
  EXPECT_NE(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 1, 1);
  EXPECT_EQ(SelectObject(dc, bitmap), nullptr);  // no bitmaps in window contexts
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(ReleaseWindowDC(dc));
}

}  // namespace
