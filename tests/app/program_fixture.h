// The real vellumark process on the private X server of the `xvfb` fixture, with or without a
// window manager (openbox), looked at and driven over a second connection and xdotool, as a
// person would use it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/testing.h"
#include "tests/platform_x11/x_probe.h"
#include "tests/support/program.h"
#include "tests/support/window_manager.h"

namespace vellumark::apptest {

using x11test::XWindowId;

// Whether a window manager runs for the test.
enum class Desktop { kBareX, kOpenbox };
std::string DesktopName(const ::testing::TestParamInfo<Desktop>& info);
void PrintTo(Desktop desktop, std::ostream* out);

// Waits until `done` says so, checking every few milliseconds; false after `timeout_ms`.
bool WaitUntil(const std::function<bool()>& done, int timeout_ms = 10000);

class ProgramTest : public ::testing::TestWithParam<Desktop> {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts vellumark with `args` on the test display.
  std::unique_ptr<testsupport::Program> StartVellumark(const std::vector<std::string>& args = {});

  // The viewable X window titled `title` (the client window, inside a frame under a window
  // manager); 0 when none shows up within a few seconds.
  XWindowId WaitForWindow(const std::string& title);
  // The window's client area as the screen shows it; empty when the window is gone.
  platform::testing::Pixels ScreenPixelsOf(XWindowId window);
  RECT RectOf(XWindowId window);
  // Waits until the main window shows its seven lines and nothing else; "" then, else what was
  // last wrong.
  std::string WaitForInstructions(XWindowId window);

  // Runs xdotool with `arguments` on the test display; its exit status.
  int Xdotool(const std::string& arguments);
  // A press and release of `button` (1 left, 3 right) at a point of the screen.
  void ClickAt(POINT screen, int button);
  // Closes `window` the way a person does: its close box under a window manager, else the
  // desktop's close request (WM_DELETE_WINDOW).
  void Close(XWindowId window);

  std::string display_;
  std::unique_ptr<x11test::XProbe> probe_;
  std::unique_ptr<testsupport::WindowManager> manager_;
};

// A ProgramTest with vellumark started and its main window showing its lines; at the end the
// program must have said nothing on standard error and end with status 0 when closed.
class RunningProgramTest : public ProgramTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<testsupport::Program> vellumark_;
  XWindowId main_ = 0;
};

}  // namespace vellumark::apptest
