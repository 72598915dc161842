// The real vellumark-capture process: listing the drivers, grabbing the test pattern into a PNG
// in colour and gray, its messages and exit statuses; and, on the private X server, the live
// preview that grabs on a click or Space and grabs nothing on Escape.
#include <Magick++.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/program_fixture.h"
#include "tests/capture/capture_run.h"

namespace {

namespace fs = std::filesystem;
using vellumark::apptest::Desktop;
using vellumark::apptest::ProgramTest;
using vellumark::apptest::WaitUntil;

const std::string kProgram = VELLUMARK_BINARY_DIR "/capture/vellumark-capture";

using capture_run::Outcome;

// Adds nothing to the environment. The shared runner removes DISPLAY, which the case of a preview
// without a display relies on.
Outcome RunCapture(const std::vector<std::string>& args, const fs::path& folder) {
  return capture_run::RunCapture(args, {}, folder);
}

class CaptureProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time in separate folders.
    // Clearing the folder first matters because a process id can come round again, and an old
    // picture would upset the checks for files.
    folder_ = fs::temp_directory_path() /
              ("vellumark-capture-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

// The eight bars of the first frame, 80 pixels each in a 640-pixel frame, as red, green, blue.
constexpr int kBars[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                             {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};

TEST_F(CaptureProgramTest, ListsTheTestPatternDriver) {
  const Outcome run = RunCapture({"--list", "--test-pattern"}, folder_);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "0\tVellumark test pattern\t1.0\n");
}

TEST_F(CaptureProgramTest, GrabsTheTestPatternInColourAndGray) {
  Magick::InitializeMagick(nullptr);
  for (const bool gray : {false, true}) {
    SCOPED_TRACE(gray ? "gray" : "colour");
    const fs::path file = folder_ / (gray ? "gray.png" : "colour.png");
    std::vector<std::string> args = {"--test-pattern", file.string()};
    if (gray) args.insert(args.begin(), "--gray");
    const Outcome run = RunCapture(args, folder_);
    // Stops here on failure, since reading a picture that was not written would throw.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("640 x 480 pixels"), std::string::npos) << run.out;
    Magick::Image image(file.string());
    ASSERT_EQ(image.columns(), 640u);
    ASSERT_EQ(image.rows(), 480u);
    std::vector<unsigned char> row(640 * 3);
    // Exports only row 240, halfway down, as 8-bit red, green and blue. That is 640 * 3 = 1920
    // bytes, the size of the buffer.
    image.write(0, 240, 640, 1, "RGB", Magick::CharPixel, row.data());
    for (int bar = 0; bar < 8; ++bar) {
      // Samples the middle of each bar, away from its edges: bar 5 is read at pixel 5 * 80 + 40 =
      // 440, byte 1320, and should be red.
      const unsigned char* p = &row[(bar * 80 + 40) * 3];
      const int r = p[0], g = p[1], b = p[2];
      const int* want = kBars[bar];
      if (gray) {
        // Gray is the plain average of the channels, without weights: yellow gives 510 / 3 = 170
        // and red 255 / 3 = 85. The sums of all eight bars divide by 3, so rounding plays no part.
        const int level = (want[0] + want[1] + want[2]) / 3;
        EXPECT_EQ(r, level) << "bar " << bar;
        EXPECT_EQ(g, level) << "bar " << bar;
        EXPECT_EQ(b, level) << "bar " << bar;
      } else {
        EXPECT_EQ(r, want[0]) << "bar " << bar;
        EXPECT_EQ(g, want[1]) << "bar " << bar;
        EXPECT_EQ(b, want[2]) << "bar " << bar;
      }
    }
  }
}

TEST_F(CaptureProgramTest, SaysWhatWentWrongAndExitsWithOneOrTwo) {
  fs::create_directories(folder_ / "a-folder");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string said;
  };
  // Status 1 stands for a well-formed command that could not be carried out, status 2 for a
  // command line that was refused.
  std::vector<Case> cases = {
      {"no such position", {"--test-pattern", "--device", "3", (folder_ / "x.png").string()}, 1,
       "no capture driver at position 3"},
      {"folder missing", {"--test-pattern", (folder_ / "missing" / "x.png").string()}, 1,
       "cannot write"},
      {"a folder as the file", {"--test-pattern", (folder_ / "a-folder").string()}, 1,
       "cannot write"},
      {"no file", {"--test-pattern"}, 2, "no FILE"},
      {"bad position", {"--device", "one", "x.png"}, 2, "--device takes a position"},
      {"preview without a display", {"--test-pattern", "--preview", "x.png"}, 1, "display"},
  };
  // The machine's own cameras, when there are none.
  if (!fs::exists("/dev/video0")) {
    cases.push_back({"no driver", {(folder_ / "x.png").string()}, 1, "no capture driver found"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome run = RunCapture(c.args, folder_);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(folder_ / "x.png"));
    // The folder given as the output file must survive the failed write, and it must still be
    // there for the cases that follow.
    EXPECT_TRUE(fs::is_directory(folder_ / "a-folder"));
  }
}

// On the private X server: the preview window shows the bars and grabs on a click or Space.
class CapturePreviewTest : public ProgramTest {};

constexpr const char* kPreviewTitle =
    "vellumark-capture: click or press Space to grab, Escape to quit";

TEST_P(CapturePreviewTest, GrabsOnAClickOrSpaceAndNothingOnEscape) {
  const fs::path folder = fs::temp_directory_path() / ("vellumark-preview-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  struct Case {
    const char* name;
    const char* action;  // "click", or a key for xdotool
    int status;
  };
  const Case cases[] = {{"click", "click", 0}, {"space", "space", 0}, {"escape", "Escape", 1}};
  // Each case starts its own process and writes its own file, so a picture from the click cannot
  // satisfy the check for Escape.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder / (std::string(c.name) + ".png");
    vellumark::testsupport::Program program(
        kProgram, {"--preview", "--test-pattern", file.string()},
        vellumark::testsupport::EnvironmentWithDisplay(display_));
    const auto window = WaitForWindow(kPreviewTitle);
    ASSERT_NE(window, 0u) << program.Errors();
    // The bars show in the window before anything is grabbed.
    platform::testing::Pixels shown;
    // Polls until the window has its full size and shows white, black and red at the centres of
    // bars 0, 7 and 5. The size is tested first, so no colour is looked up in a smaller picture. A
    // window of one colour cannot pass, and red at 440 would fail if red and blue were swapped.
    ASSERT_TRUE(WaitUntil([&] {
      shown = ScreenPixelsOf(window);
      return shown.width == 640 && shown.height == 480 &&
             shown.ColorAt(40, 240) == RGB(255, 255, 255) && shown.ColorAt(600, 240) == RGB(0, 0, 0) &&
             shown.ColorAt(440, 240) == RGB(255, 0, 0);
    })) << "the preview did not show the bars";
    if (std::string(c.name) == "click") {
      // Saves the pixels that passed the wait above, as a picture to look at; it goes to the build
      // folder, so it outlasts the test's own folder.
      platform::testing::SavePng(shown, VELLUMARK_BINARY_DIR "/capture_program_preview.png");
      const RECT rect = RectOf(window);
      // The middle of the 640 x 480 picture, moved by the window's corner because the click is
      // given in screen coordinates.
      ClickAt({rect.left + 320, rect.top + 240}, 1);
    } else {
      // The key names its window, so it does not depend on which window has the focus.
      Xdotool(std::string("key --window ") + std::to_string(window) + " " + c.action);
    }
    // The exit has to come before the look at the file: only then is the grab over, whether it
    // wrote a picture or not.
    EXPECT_EQ(program.WaitForExit(20000), c.status) << program.Errors();
    EXPECT_EQ(fs::exists(file), c.status == 0);
    if (c.status == 0) {
      Magick::Image image(file.string());
      EXPECT_EQ(image.columns(), 640u);
      EXPECT_EQ(image.rows(), 480u);
    }
  }
  fs::remove_all(folder);
}

// Runs the three cases once on each of the two desktops.
INSTANTIATE_TEST_SUITE_P(Desktops, CapturePreviewTest,
                         ::testing::Values(Desktop::kBareX, Desktop::kOpenbox),
                         vellumark::apptest::DesktopName);

}  // namespace
