// vellumark-view as a person runs it: on the private X server the picture appears in a floating
// window and the close box ends the program; without a display, or with a bad command line, it
// says why and ends with a failure status.
#include <gtest/gtest.h>

#include <Magick++.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../platform_x11/x_probe.h"
#include "../support/test_display.h"
#include "convert/magick_setup.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
const std::string kProgram = VELLUMARK_BINARY_DIR "/floatwindow/vellumark-view";

// A 200 × 100 PNG, its left half red and its right half blue, named for this process (the
// tests run side by side in several processes).
std::string MakeTwoColourPng() {
  vellumark::EnsureMagickInitialised();
  std::vector<unsigned char> rgb(200 * 100 * 3, 0);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) rgb[(y * 200 + x) * 3 + (x < 100 ? 0 : 2)] = 255;
  }
  Magick::Image image(200, 100, "RGB", Magick::CharPixel, rgb.data());
  const std::string path =
      ::testing::TempDir() + "floatwindow-view-two-colours-" + std::to_string(getpid()) + ".png";
  image.write(path);
  return path;
}

// A running vellumark-view with its standard error captured.
class Program {
 public:
  Program(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    std::vector<char*> argv{const_cast<char*>(kProgram.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    EXPECT_EQ(posix_spawn(&pid_, kProgram.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    errors_ = fds[0];
  }
  ~Program() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(errors_);
  }

  // The exit status once the program has ended, or -1 after `timeout_ms`.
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
  std::string Errors() {
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = read(errors_, buffer, sizeof buffer)) > 0) text.append(buffer, n);
    return text;
  }

 private:
  pid_t pid_ = -1;
  int errors_ = -1;
  bool exited_ = false;
};

std::vector<std::string> EnvironmentWith(const std::string& display) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.push_back(*e);
  }
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  return env;
}

TEST(ViewProgram, WithoutADisplayItSaysSoAndFails) {
  const std::string picture = MakeTwoColourPng();
  for (const std::string display : {"", ":4711"}) {
    SCOPED_TRACE(display);
    Program view({picture}, EnvironmentWith(display));
    EXPECT_EQ(view.WaitForExit(10000), 1);
    EXPECT_NE(view.Errors().find("vellumark-view: cannot open display"), std::string::npos);
  }
}

TEST(ViewProgram, ABadCommandLineOrFileIsRefused) {
  const std::string picture = MakeTwoColourPng();
  {
    Program view({}, EnvironmentWith(""));
    EXPECT_EQ(view.WaitForExit(10000), 2);
    EXPECT_NE(view.Errors().find("usage: vellumark-view FILE [x y width height]"),
              std::string::npos);
  }
  {
    Program view({picture, "1", "2", "three", "4"}, EnvironmentWith(""));
    EXPECT_EQ(view.WaitForExit(10000), 2);
  }
  {
    Program view({"/nonexistent/picture.png"}, EnvironmentWith(""));
    EXPECT_EQ(view.WaitForExit(10000), 1);
    EXPECT_NE(view.Errors().find("vellumark-view: cannot open /nonexistent/picture.png"),
              std::string::npos);
  }
}

TEST(ViewProgram, ShowsThePictureUntilTheCloseBoxEndsIt) {
  const std::string display = vellumark::testsupport::UseTestDisplay();
  ASSERT_FALSE(display.empty()) << "the xvfb fixture is not running";
  const std::string picture = MakeTwoColourPng();
  Program view({picture, "40", "50", "300", "200"}, EnvironmentWith(display));

  vellumark::x11test::XProbe probe;
  ASSERT_TRUE(probe.Ok());
  // The 2:1 picture fills the width of the 300 × 200 window (no window manager, so no frame):
  // 150 rows from row 25.
  vellumark::x11test::XWindowId window = 0;
  std::vector<COLORREF> pixels;
  RECT rect{};
  const auto end = Clock::now() + std::chrono::seconds(10);
  for (;;) {
    window = probe.FindByTitle("FloatWindow");
    if (window) {
      if (auto geometry = probe.GeometryOf(window)) {
        rect = geometry->rect;
        if (rect.right - rect.left == 300 && rect.bottom - rect.top == 200) {
          pixels = probe.ScreenPixels(rect);
          if (pixels.size() == 300u * 200u && pixels[100 * 300 + 75] == RGB(255, 0, 0)) break;
        }
      }
    }
    ASSERT_LT(Clock::now(), end) << "the picture never appeared: " << view.Errors();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(rect.left, 40);
  EXPECT_EQ(rect.top, 50);
  auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * 300 + x]; };
  EXPECT_EQ(at(75, 100), RGB(255, 0, 0));
  EXPECT_EQ(at(225, 100), RGB(0, 0, 255));
  EXPECT_EQ(at(75, 28), RGB(255, 0, 0));
  EXPECT_EQ(at(150, 10), RGB(212, 208, 200));   // the scroll-bar colour around the picture
  EXPECT_EQ(at(150, 190), RGB(212, 208, 200));

  // For a person to look at.
  std::vector<unsigned char> rgb;
  for (COLORREF c : pixels) {
    rgb.insert(rgb.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
  }
  Magick::Image shot(300, 200, "RGB", Magick::CharPixel, rgb.data());
  shot.write(VELLUMARK_BINARY_DIR "/floatwindow-view.png");

  probe.SendDeleteWindow(window);
  EXPECT_EQ(view.WaitForExit(10000), 0) << view.Errors();
}

}  // namespace
