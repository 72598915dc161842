/*
 * Runs a FloatWindow on a second thread and lets the test thread keep in step with it by polling.
 * RunningWindow owns the window object and the thread handle: its constructor waits until the
 * window's handle appears, and its destructor asks the loop to stop before it joins. Paint waits
 * and pixel reads are separate steps, tied together by the window's pending flag and its lock.
 */
#include "float_window_support.h"

#include <chrono>
#include <thread>

namespace float_test {

void Headless::SetUp() {
  platform::testing::StartHeadless(1024, 768);
  // Clearing also drops the standing answer, so it comes first.
  platform::testing::ClearMessageBoxes();
  platform::testing::SetStandingMessageBoxAnswer(IDOK);
}

void Headless::TearDown() {
  platform::testing::ClearMessageBoxes();
}

COLORREF Background() { return GetSysColor(COLOR_SCROLLBAR); }

bool WaitUntil(const std::function<bool()>& done, int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // The condition is tested before the clock, so one that already holds succeeds even with a
  // timeout of 0.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

RunningWindow::RunningWindow(std::optional<RECT> placement)
    : window_(std::make_unique<vellumark::FloatWindow>(nullptr, placement.has_value())) {
  // Stored before the thread is created, so the new thread can read it without a lock.
  if (placement) window_->placement = *placement;
  DWORD id = 0;
  thread_ = CreateThread(nullptr, 0, vellumark::FloatWindowThread, window_.get(), 0, &id);
  EXPECT_NE(thread_, nullptr);
  EXPECT_TRUE(WaitUntil([this] { return window_->hwnd.load() != nullptr; }))
      << "the window never appeared";
  EXPECT_TRUE(window_->running);
}

RunningWindow::~RunningWindow() {
  window_->Stop();
  Join();
}

bool RunningWindow::Join() {
  // A null handle means nothing is left to wait for, so a test may join by itself and the
  // destructor's call then does nothing.
  if (!thread_) return true;
  const bool ended = WaitForSingleObject(thread_, 10000) == WAIT_OBJECT_0;
  CloseHandle(thread_);
  thread_ = nullptr;
  return ended;
}

bool WaitForPaint(vellumark::FloatWindow& window) {
  // Paint clears the flag with the lock held from start to end, so the first clear after this
  // store comes from a paint that began after it.
  window.picture_pending = true;
  return WaitUntil([&] { return !window.picture_pending.load(); });
}

platform::testing::Pixels PixelsNow(vellumark::FloatWindow& window) {
  std::lock_guard guard(window.lock);
  return platform::testing::ReadWindowPixels(window.hwnd);
}

platform::testing::Pixels PaintedPixels(vellumark::FloatWindow& window) {
  EXPECT_TRUE(WaitForPaint(window)) << "the loop did not paint";
  return PixelsNow(window);
}

void SizeClient(vellumark::FloatWindow& window, int width, int height) {
  RECT outer{}, inner{};
  GetWindowRect(window.hwnd, &outer);
  GetClientRect(window.hwnd, &inner);
  // A client rectangle starts at 0, so its right edge is its width. An outer width of 310 around a
  // client of 300 leaves 10 for the frame, which is added to the wanted width.
  const int extra_x = (outer.right - outer.left) - inner.right;
  const int extra_y = (outer.bottom - outer.top) - inner.bottom;
  window.Move(outer.left, outer.top, width + extra_x, height + extra_y);
  const RECT client = window.Take().client_rect;
  ASSERT_EQ(client.right - client.left, width);
  ASSERT_EQ(client.bottom - client.top, height);
}

}  // namespace float_test
