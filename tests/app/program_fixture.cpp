#include "tests/app/program_fixture.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/app/instruction_lines.h"
#include "tests/support/test_display.h"

namespace vellumark::apptest {

std::string DesktopName(const ::testing::TestParamInfo<Desktop>& info) {
  return info.param == Desktop::kOpenbox ? "UnderOpenbox" : "OnBareX";
}

void PrintTo(Desktop desktop, std::ostream* out) {
  *out << (desktop == Desktop::kOpenbox ? "openbox" : "no window manager");
}

bool WaitUntil(const std::function<bool()>& done, int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

void ProgramTest::SetUp() {
  display_ = testsupport::UseTestDisplay();
  ASSERT_FALSE(display_.empty()) << "the xvfb fixture is not running";
  probe_ = std::make_unique<x11test::XProbe>();
  ASSERT_TRUE(probe_->Ok());
  ASSERT_FALSE(probe_->WindowManagerRunning()) << "another window manager runs on the display";
  if (GetParam() == Desktop::kOpenbox) {
    manager_ = std::make_unique<testsupport::WindowManager>();
    ASSERT_TRUE(manager_->Started());
    ASSERT_TRUE(probe_->WaitForWindowManager(10000)) << "openbox did not start";
  }
}

void ProgramTest::TearDown() {
  manager_.reset();
  // The pointer goes back to a corner, away from where the next test's windows open.
  Xdotool("mousemove 0 0");
}

void RunningProgramTest::SetUp() {
  ProgramTest::SetUp();
  if (HasFatalFailure()) return;
  vellumark_ = StartVellumark();
  main_ = WaitForWindow("main");
  ASSERT_NE(main_, 0u) << vellumark_->Errors();
  ASSERT_EQ(WaitForInstructions(main_), "");
}

void RunningProgramTest::TearDown() {
  if (vellumark_ && vellumark_->Running()) {
    EXPECT_EQ(vellumark_->Errors(), "");
    Close(main_);
    EXPECT_EQ(vellumark_->WaitForExit(10000), 0);
  }
  ProgramTest::TearDown();
}

std::unique_ptr<testsupport::Program> ProgramTest::StartVellumark(
    const std::vector<std::string>& args) {
  return std::make_unique<testsupport::Program>(VELLUMARK_BINARY_DIR "/app/vellumark", args,
                                                testsupport::EnvironmentWithDisplay(display_));
}

XWindowId ProgramTest::WaitForWindow(const std::string& title) {
  XWindowId window = 0;
  WaitUntil([&] {
    window = probe_->FindByTitle(title);
    if (!window) return false;
    const auto geometry = probe_->GeometryOf(window);
    return geometry && geometry->viewable;
  });
  return window;
}

RECT ProgramTest::RectOf(XWindowId window) {
  const auto geometry = probe_->GeometryOf(window);
  return geometry ? geometry->rect : RECT{};
}

platform::testing::Pixels ProgramTest::ScreenPixelsOf(XWindowId window) {
  const RECT rect = RectOf(window);
  if (rect.right <= rect.left) return {};
  return probe_->Screenshot(rect);
}

std::string ProgramTest::WaitForInstructions(XWindowId window) {
  std::string problem = "the window never showed";
  WaitUntil([&] {
    const platform::testing::Pixels pixels = ScreenPixelsOf(window);
    problem = pixels.width > 0 ? InstructionLinesProblem(pixels) : "the window is gone";
    return problem.empty();
  });
  return problem;
}

int ProgramTest::Xdotool(const std::string& arguments) {
  const std::string command = "DISPLAY=" + display_ + " xdotool " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str());
}

void ProgramTest::ClickAt(POINT screen, int button) {
  Xdotool("mousemove " + std::to_string(screen.x) + " " + std::to_string(screen.y) + " click " +
          std::to_string(button));
}

void ProgramTest::Close(XWindowId window) {
  if (!manager_) {
    probe_->SendDeleteWindow(window);
    return;
  }
  // openbox puts the close box at the right end of the title bar, about ten pixels in from the
  // frame's edge.
  const RECT client = RectOf(window);
  const auto extents = probe_->FrameExtents(window);
  ASSERT_TRUE(extents) << "the window has no frame";
  ClickAt({client.right + extents->right - 11, client.top - extents->top / 2}, 1);
}

}  // namespace vellumark::apptest
