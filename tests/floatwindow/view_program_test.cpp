// vellumark-view as a person runs it: on the private X server the picture appears in a floating
// window and the close box ends the program; without a display, with a bad command line or with
// a file that holds no picture, it says why and ends with a failure status.
#include <gtest/gtest.h>

#include <Magick++.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../platform_x11/x_probe.h"
#include "../support/program.h"
#include "../support/test_display.h"
#include "convert/magick_setup.h"

namespace {

using Clock = std::chrono::steady_clock;
// How long a test waits for the program before it calls it hung: far longer than any start on
// a loaded machine, well within the test's own time limit.
constexpr int kHangGuardMs = 120000;
constexpr auto kHangGuard = std::chrono::milliseconds(kHangGuardMs);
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

using vellumark::testsupport::EnvironmentWithDisplay;

// vellumark-view with its standard error captured.
class Program : public vellumark::testsupport::Program {
 public:
  Program(const std::vector<std::string>& args, const std::vector<std::string>& env)
      : vellumark::testsupport::Program(kProgram, args, env) {}
};

TEST(ViewProgram, WithoutADisplayItSaysSoAndFails) {
  const std::string picture = MakeTwoColourPng();
  for (const std::string display : {"", ":4711"}) {
    SCOPED_TRACE(display);
    Program view({picture}, EnvironmentWithDisplay(display));
    EXPECT_EQ(view.WaitForExit(kHangGuardMs), 1);
    EXPECT_NE(view.Errors().find("vellumark-view: cannot open display"), std::string::npos);
  }
}

TEST(ViewProgram, ABadCommandLineOrFileIsRefused) {
  const std::string picture = MakeTwoColourPng();
  {
    Program view({}, EnvironmentWithDisplay(""));
    EXPECT_EQ(view.WaitForExit(kHangGuardMs), 2);
    EXPECT_NE(view.Errors().find("usage: vellumark-view FILE [x y width height]"),
              std::string::npos);
  }
  {
    Program view({picture, "1", "2", "three", "4"}, EnvironmentWithDisplay(""));
    EXPECT_EQ(view.WaitForExit(kHangGuardMs), 2);
  }
  {
    Program view({"/nonexistent/picture.png"}, EnvironmentWithDisplay(""));
    EXPECT_EQ(view.WaitForExit(kHangGuardMs), 1);
    EXPECT_NE(view.Errors().find("vellumark-view: cannot open /nonexistent/picture.png"),
              std::string::npos);
  }
  {
    // Opening a FIFO would wait for a writer forever; it is refused before anything opens it.
    const std::string fifo =
        ::testing::TempDir() + "floatwindow-view-fifo-" + std::to_string(getpid()) + ".png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Program view({fifo}, EnvironmentWithDisplay(""));
    EXPECT_EQ(view.WaitForExit(kHangGuardMs), 1);
    EXPECT_NE(view.Errors().find("cannot open " + fifo + ": not a regular file"), std::string::npos)
        << view.Errors();
    unlink(fifo.c_str());
  }
}

TEST(ViewProgram, ShowsThePictureUntilTheCloseBoxEndsIt) {
  const std::string display = vellumark::testsupport::UseTestDisplay();
  ASSERT_FALSE(display.empty()) << "the xvfb fixture is not running";
  const std::string picture = MakeTwoColourPng();
  Program view({picture, "40", "50", "300", "200"}, EnvironmentWithDisplay(display));

  vellumark::x11test::XProbe probe;
  ASSERT_TRUE(probe.Ok());
  // The 2:1 picture fills the width of the 300 × 200 window (no window manager, so no frame):
  // 150 rows from row 25.
  vellumark::x11test::XWindowId window = 0;
  std::vector<COLORREF> pixels;
  RECT rect{};
  // A loaded machine (or a sanitizer build) may take many seconds to start the program; the
  // guard only stops a test whose program hangs.
  const auto end = Clock::now() + kHangGuard;
  for (;;) {
    ASSERT_TRUE(view.Running()) << "the program ended before its picture appeared: "
                                << view.Errors();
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
  EXPECT_EQ(view.WaitForExit(kHangGuardMs), 0) << view.Errors();
}

TEST(ViewProgram, AFileWithNoPictureIsRefusedOnTheDisplay) {
  const std::string display = vellumark::testsupport::UseTestDisplay();
  ASSERT_FALSE(display.empty()) << "the xvfb fixture is not running";
  const std::string notes =
      ::testing::TempDir() + "floatwindow-view-notes-" + std::to_string(getpid()) + ".txt";
  std::ofstream(notes) << "no picture here\n";
  Program view({notes, "40", "50", "300", "200"}, EnvironmentWithDisplay(display));
  EXPECT_EQ(view.WaitForExit(kHangGuardMs), 1);
  EXPECT_NE(view.Errors().find("vellumark-view: no picture in " + notes), std::string::npos)
      << view.Errors();
}

}  // namespace
