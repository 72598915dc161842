// Helpers for the floating window's headless tests: a fixture with a fresh 1024 × 768 screen and
// message boxes answered OK, a FloatWindow running on a thread of its own for the length of a
// test, waits on the window's loop, and pixels read while the loop cannot paint.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "floatwindow/float_window.h"
#include "platform/api.h"
#include "platform/testing/testing.h"

namespace float_test {

// A fresh headless screen; every message box is answered OK without being shown.
class Headless : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// The class background of the floating window.
COLORREF Background();

// Polls `done` every millisecond; false after `timeout_ms`.
bool WaitUntil(const std::function<bool()>& done, int timeout_ms = 5000);

// A FloatWindow run by FloatWindowThread on a thread of its own, at `placement` when given.
// The constructor returns once the loop runs; the destructor stops it and waits for the thread.
class RunningWindow {
 public:
  explicit RunningWindow(std::optional<RECT> placement = std::nullopt);
  ~RunningWindow();
  RunningWindow(const RunningWindow&) = delete;
  RunningWindow& operator=(const RunningWindow&) = delete;

  vellumark::FloatWindow& operator*() { return *window_; }
  vellumark::FloatWindow* operator->() { return window_.get(); }
  HWND hwnd() const { return window_->hwnd; }
  // Waits for the thread to end (after the loop has been stopped or the window closed).
  bool Join();

 private:
  std::unique_ptr<vellumark::FloatWindow> window_;
  HANDLE thread_ = nullptr;
};

// Returns once the loop has painted the stored picture at least once after this call.
bool WaitForPaint(vellumark::FloatWindow& window);
// The client pixels once the loop has painted, read while it cannot paint.
platform::testing::Pixels PaintedPixels(vellumark::FloatWindow& window);
// The client pixels read while the loop cannot paint.
platform::testing::Pixels PixelsNow(vellumark::FloatWindow& window);
// Moves and sizes the window so that its client area is `width` × `height` at the same place.
void SizeClient(vellumark::FloatWindow& window, int width, int height);

}  // namespace float_test
