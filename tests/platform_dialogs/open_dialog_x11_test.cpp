// The open-file dialog on a real X server, driven the way a person drives it: xdotool
// double-clicks a folder in the file view, clicks the name field, types a name and clicks Open;
// the program prints the path it got.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../platform_x11/x_probe.h"
#include "../support/test_display.h"
#include "platform/testing/testing.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using vellumark::x11test::XProbe;
using vellumark::x11test::XWindowId;

const std::string kProgram = VELLUMARK_BINARY_DIR "/tests/platform_dialogs/open_dialog_x11_program";

// The program with its standard output captured.
class Program {
 public:
  explicit Program(const std::string& folder) {
    char* argv[] = {const_cast<char*>(kProgram.c_str()), const_cast<char*>(folder.c_str()), nullptr};
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    EXPECT_EQ(posix_spawn(&pid_, kProgram.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    output_ = fds[0];
  }
  ~Program() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(output_);
  }
  int WaitForExit(int timeout_ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > end) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string Output() {
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = read(output_, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  bool exited_ = false;
};

void Xdotool(const std::string& arguments) {
  const std::string command = "xdotool " + arguments;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Waits until a pixel of `color` shows within `area` (screen coordinates).
bool WaitForColour(XProbe& probe, const RECT& area, COLORREF color) {
  const auto end = Clock::now() + std::chrono::seconds(20);
  while (Clock::now() < end) {
    for (COLORREF c : probe.ScreenPixels(area)) {
      if (c == color) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(OpenDialogOnX11, ClicksAndTypingPickAFile) {
  const std::string display = vellumark::testsupport::UseTestDisplay();
  ASSERT_FALSE(display.empty()) << "the xvfb fixture is not running";
  const fs::path folder = fs::path(::testing::TempDir()) / ("open-dialog-x11-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "album");
  for (const char* name : {"album/inner.jpg", "album/other.jpg", "top.jpg"}) std::ofstream(folder / name) << "x";

  Program program(folder.string());
  XProbe probe;
  ASSERT_TRUE(probe.Ok());
  XWindowId window = 0;
  RECT frame{};
  const auto end = Clock::now() + std::chrono::seconds(20);
  while (!window) {
    ASSERT_LT(Clock::now(), end) << "the dialog never appeared";
    if (XWindowId found = probe.FindByTitle("Open")) {
      if (auto geometry = probe.GeometryOf(found); geometry && geometry->viewable) {
        window = found;
        frame = geometry->rect;
      }
    }
    if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The client area's layout: the file view at (8, 38) inside a 2-pixel edge, the first item
  // 2 pixels further in; the name field and Open on the row below the view.
  const int x0 = frame.left, y0 = frame.top;
  const RECT first_icon{x0 + 12, y0 + 42, x0 + 28, y0 + 62};
  ASSERT_TRUE(WaitForColour(probe, first_icon, RGB(0xFF, 0xE0, 0x70))) << "no folder shown first";
  Xdotool("mousemove --sync " + std::to_string(x0 + 40) + " " + std::to_string(y0 + 51) +
          " click --repeat 2 --delay 60 1");
  // Inside the album, the first item is a picture.
  ASSERT_TRUE(WaitForColour(probe, first_icon, RGB(0x60, 0xA0, 0xE0))) << "the album did not open";
  Xdotool("mousemove --sync " + std::to_string(x0 + 200) + " " + std::to_string(y0 + 263) + " click 1");
  Xdotool("type --delay 30 other.jpg");
  // The dialog as the X server shows it, for a person to look at.
  EXPECT_TRUE(platform::testing::SavePng(probe.Screenshot(frame),
                                         VELLUMARK_BINARY_DIR "/open_dialog_x11.png"));
  Xdotool("mousemove --sync " + std::to_string(x0 + 480) + " " + std::to_string(y0 + 263) + " click 1");

  EXPECT_EQ(program.WaitForExit(20000), 0);
  EXPECT_EQ(program.Output(), (folder / "album" / "other.jpg").string() + "\n");
  fs::remove_all(folder);
}

}  // namespace
