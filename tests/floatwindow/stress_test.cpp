// The owner's thread keeps replacing the picture, the rectangles and the text while the window's
// loop paints from them; run under ThreadSanitizer this shows that every shared field is guarded.
// Afterwards the window must still work as usual.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "float_window_support.h"
#include "floatwindow/my_float_window.h"
#include "test_bitmaps.h"

namespace {

using namespace float_test;
using vellumark::FloatWindow;

class Stress : public Headless {};

TEST_F(Stress, DrawingMovingClearingAndTextWhileTheLoopPaints) {
  RunningWindow window;
  test_bitmaps::Bitmap bitmap(64, 48, [](int x, int y) { return RGB(x * 4, y * 5, 90); });
  std::vector<BYTE> rgb(40 * 30 * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<BYTE>(i * 7);

  // A second thread only sets text and looks, as any thread may.
  std::atomic<bool> done{false};
  std::thread texter([&] {
    int n = 0;
    while (!done) {
      window->SetText(n % 50, n % 40, (n % 2) ? "one" : "two and three");
      const FloatWindow::Snapshot seen = window->Take();
      EXPECT_GE(seen.picture_rect.right, 0);
      ++n;
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  });

  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (int round = 0; std::chrono::steady_clock::now() < end; ++round) {
    const int format = (round % 3 + 2) * ((round % 2) ? 1 : -1);  // ±2, ±3, ±4
    EXPECT_EQ(window->DrawPixels(rgb.data(), 40, 30, format), 1);
    window->SetText(4, 4, "owner");
    EXPECT_EQ(window->DrawBitmap(bitmap.handle, static_cast<BYTE>(round % 2)), 1);
    if (round % 4 == 0) window->Move(100 + round % 7, 100, 200 + (round % 5) * 20, 180);
    window->RecordWindow();
    if (round % 3 == 0) {
      EXPECT_EQ(window->Clear(), 1);
    }
    window->clear_requested = round % 5 == 0;
  }
  done = true;
  texter.join();

  // Still a working window: a known picture shows.
  window->clear_requested = false;
  SizeClient(*window, 200, 200);
  const BYTE gray = 0x40;
  ASSERT_EQ(window->DrawPixels(&gray, 1, 1, 1), 1);
  EXPECT_EQ(PaintedPixels(*window).ColorAt(100, 100), RGB(0x40, 0x40, 0x40));
  EXPECT_TRUE(platform::testing::RecordedMessageBoxes().empty());
}

TEST_F(Stress, OwnersOpeningAndClosingWindowsOneAfterAnother) {
  vellumark::MyFloatWindow owner;
  const BYTE gray = 0x40;
  for (int i = 0; i < 8; ++i) {
    ASSERT_NE(owner.Create_Window(), nullptr) << i;
    owner.DrawPixels(&gray, 1, 1, 1);
    if (i % 2) {
      owner.Close();
    } else {
      PostMessageA(owner.GetHwnd(), WM_CLOSE, 0, 0);
    }
    ASSERT_TRUE(WaitUntil([&] { return !owner.HasWindow(); })) << i;
  }
  EXPECT_TRUE(platform::testing::RecordedMessageBoxes().empty());
}

}  // namespace
