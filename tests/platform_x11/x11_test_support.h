// Shared pieces of the real-window tests: a window class that records the messages it gets and
// paints itself in a chosen look, pumping until something is seen, running xdotool, and the
// fixture that starts the x11 backend on the test display.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/api.h"
#include "tests/platform_x11/x_probe.h"

namespace vellumark::x11test {

// How a test window paints its client area: `fill`, and `mark` over `mark_rect` when not empty.
struct Look {
  COLORREF fill = RGB(255, 255, 255);
  RECT mark_rect{};
  COLORREF mark = RGB(0, 0, 0);
};

// One message a test window got.
struct Seen {
  HWND hwnd;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  DWORD thread;
};

// Messages the test windows got, from any thread.
std::vector<Seen> SeenMessages();
std::vector<Seen> SeenMessages(UINT message);
void ForgetMessages();

// A window of the recording class ("X11TestWindow", with double clicks). `look` must outlive
// it. WM_CLOSE is recorded and otherwise ignored, so the window stays for the test to check.
HWND MakeWindow(const char* title, DWORD style, const RECT& rect, const Look* look,
                HWND parent = nullptr, int id = 0);

// Pumps the calling thread's messages until `done` says so; false after `timeout_ms`.
bool PumpUntil(const std::function<bool()>& done, int timeout_ms = 5000);

// Runs a shell command on the test display; its exit status.
int Shell(const std::string& command);

// The client area of `hwnd` on the screen.
RECT ClientOnScreen(HWND hwnd);

// Waits (pumping) until the X window titled `title` exists and is viewable, and the screen
// shows `look` over the window's whole client area; the window's id, or 0 when that does not
// happen within a few seconds.
XWindowId WaitUntilShown(XProbe& probe, HWND hwnd, const std::string& title, const Look& look);

// The first pixel of `area` on the screen that differs from what `look` paints there, as text
// ("" when all match).
std::string FirstDifference(XProbe& probe, const RECT& area, const Look& look);

// Starts the x11 backend on the test display once per process; each test gets a fresh message
// log, a probe connection, and its windows destroyed afterwards.
class X11Test : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Remembers a window of this thread for destruction after the test.
  HWND Keep(HWND hwnd);

  XProbe probe_;

 private:
  std::vector<HWND> windows_;
};

}  // namespace vellumark::x11test
