// The real vellumark-capture program on the emulated USB webcam (preloaded into it, and into a
// second program that streams from it): listing it, grabs in colour and gray that hold the
// picture it filmed, cameras that are busy, unplugged, stalled, slow or send damaged frames,
// and, on the private X server, a preview whose frames change before Space grabs.
#include <Magick++.h>
#include <gtest/gtest.h>
#include <sys/file.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/program_fixture.h"
#include "tests/capture/capture_run.h"
#include "tests/fake_webcam/preload_environment.h"
#include "tests/fake_webcam/source_comparison.h"

namespace {

namespace fs = std::filesystem;
using vellumark::apptest::Desktop;
using vellumark::apptest::ProgramTest;
using vellumark::apptest::WaitUntil;

using capture_run::Outcome;
using capture_run::RunCapture;

const std::string kProgram = VELLUMARK_BINARY_DIR "/capture/vellumark-capture";

// The environment a program needs to see the camera, plus `extra` (NAME=value each).
std::vector<std::string> CameraEnvironment(const fake_webcam::SharedFolder& folder,
                                           const std::vector<std::string>& extra) {
  std::vector<std::string> env = {"LD_PRELOAD=" + fake_webcam::PreloadValue(),
                                  "VELLUMARK_FAKE_WEBCAM_DIR=" + folder.path()};
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// The PNG a grab saved, set beside what the camera filmed.
fake_webcam::SourceComparison CompareSaved(const fs::path& file, bool gray) {
  Magick::Image image(file.string());
  const int w = static_cast<int>(image.columns()), h = static_cast<int>(image.rows());
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * (gray ? 1 : 3));
  image.write(0, 0, w, h, gray ? "R" : "RGB", Magick::CharPixel, pixels.data());
  return fake_webcam::CompareWithSource(pixels.data(), w, h, gray);
}

// A second program streaming from the camera, as v4l2-ctl does, until the object goes.
class OtherProgramStreams {
 public:
  OtherProgramStreams(const fake_webcam::SharedFolder& folder, const std::vector<std::string>& extra)
      : program_("/usr/bin/v4l2-ctl",
                 {"-d", "/dev/video0", "--stream-mmap", "--stream-count=100000", "--stream-to=/dev/null"},
                 Environment(folder, extra)) {
    // Streaming once the camera's lock is taken.
    const std::string lock = folder.path() + "/video0.lock";
    holds_ = WaitUntil([&] {
      const int fd = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) return false;
      const bool taken = flock(fd, LOCK_EX | LOCK_NB) != 0;
      close(fd);
      return taken;
    });
  }
  bool holds() const { return holds_; }

 private:
  static std::vector<std::string> Environment(const fake_webcam::SharedFolder& folder,
                                              const std::vector<std::string>& extra) {
    std::vector<std::string> env = vellumark::testsupport::EnvironmentWithDisplay("");
    for (const std::string& e : CameraEnvironment(folder, extra)) env.push_back(e);
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    return env;
  }
  vellumark::testsupport::Program program_;
  bool holds_ = false;
};

class CaptureWebcamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Magick::InitializeMagick(nullptr);
    folder_ = fs::path(camera_.path()) / "out";
    fs::create_directories(folder_);
  }
  fake_webcam::SharedFolder camera_;
  fs::path folder_;
};

TEST_F(CaptureWebcamTest, ListsTheCameraAndGrabsWhatItFilmsInColourAndGray) {
  const Outcome list = RunCapture({"--list"}, CameraEnvironment(camera_, {}), folder_);
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out, "0\tEmulated USB Webcam\tuvcvideo 6.1.0\n");
  for (const bool gray : {false, true}) {
    SCOPED_TRACE(gray ? "gray" : "colour");
    const fs::path file = folder_ / (gray ? "gray.png" : "colour.png");
    std::vector<std::string> args = {file.string()};
    if (gray) args.insert(args.begin(), "--gray");
    const Outcome run = RunCapture(args, CameraEnvironment(camera_, {}), folder_);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("640 x 480 pixels"), std::string::npos) << run.out;
    const fake_webcam::SourceComparison seen = CompareSaved(file, gray);
    EXPECT_TRUE(seen.Close()) << seen.Describe();
  }
}

// Each trouble gives a message a person can act on and exit status 1, within the deadline,
// and writes no picture; a slow camera or one with damaged frames still gives a whole one.
TEST_F(CaptureWebcamTest, TroubledCamerasSayWhyOrStillGiveAWholePicture) {
  struct Case {
    const char* name;
    std::vector<std::string> env;
    bool other_streams;
    const char* marker;  // a file in the shared folder: "unplugged" or "stalled"
    int status;
    const char* said;
  };
  const Case cases[] = {
      {"another program streams", {}, true, nullptr, 1, "busy: another program is using it"},
      {"busy at open", {"VELLUMARK_FAKE_WEBCAM_BUSY_AT_OPEN=1"}, true, nullptr, 1, "busy"},
      {"unplugged", {}, false, "unplugged", 1, "no capture driver found"},
      {"stalled", {}, false, "stalled", 1, "sent no frame within 3 seconds"},
      {"slow, 5 frames a second", {"VELLUMARK_FAKE_WEBCAM_FPS=5"}, false, nullptr, 0, ""},
      {"every other frame damaged", {"VELLUMARK_FAKE_WEBCAM_CORRUPT_EVERY=2"}, false, nullptr, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fake_webcam::SharedFolder camera;
    std::unique_ptr<OtherProgramStreams> other;
    if (c.other_streams) {
      other = std::make_unique<OtherProgramStreams>(camera, c.env);
      ASSERT_TRUE(other->holds()) << "v4l2-ctl did not start streaming";
    }
    if (c.marker) std::ofstream{fs::path(camera.path()) / c.marker};
    const fs::path file = folder_ / "x.png";
    const Outcome run = RunCapture({file.string()}, CameraEnvironment(camera, c.env), folder_);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_EQ(fs::exists(file), c.status == 0);
    if (c.status == 0) {
      const fake_webcam::SourceComparison seen = CompareSaved(file, false);
      EXPECT_TRUE(seen.Close()) << seen.Describe();
    }
    fs::remove(file);
  }
}

// On the private X server: the preview shows the camera's frames as they come, and Space grabs.
class CaptureWebcamPreviewTest : public ProgramTest {};

constexpr const char* kPreviewTitle =
    "vellumark-capture: click or press Space to grab, Escape to quit";

// The number of the camera's frame the window shows, or -1.
long ShownFrame(const platform::testing::Pixels& shown) {
  if (shown.width != 640 || shown.height != 480) return -1;
  std::vector<std::uint8_t> rgb(640 * 480 * 3);
  for (int i = 0; i < 640 * 480; ++i) {
    const std::uint32_t p = shown.bgrx[static_cast<std::size_t>(i)];
    rgb[3 * i] = static_cast<std::uint8_t>(p >> 16);
    rgb[3 * i + 1] = static_cast<std::uint8_t>(p >> 8);
    rgb[3 * i + 2] = static_cast<std::uint8_t>(p);
  }
  // Only the camera's picture counts, not a window not yet painted.
  const fake_webcam::SourceComparison seen = fake_webcam::CompareWithSource(rgb.data(), 640, 480, false);
  return seen.Close() ? seen.frame : -1;
}

TEST_P(CaptureWebcamPreviewTest, ShowsFramesThatChangeAndGrabsOnSpace) {
  Magick::InitializeMagick(nullptr);
  const fake_webcam::SharedFolder camera;
  const fs::path file = fs::path(camera.path()) / "preview.png";
  std::vector<std::string> env = vellumark::testsupport::EnvironmentWithDisplay(display_);
  for (const std::string& e : CameraEnvironment(camera, {})) env.push_back(e);
  vellumark::testsupport::Program program(kProgram, {"--preview", file.string()}, env);
  const auto window = WaitForWindow(kPreviewTitle);
  ASSERT_NE(window, 0u) << program.Errors();
  long first = -1;
  ASSERT_TRUE(WaitUntil([&] { return (first = ShownFrame(ScreenPixelsOf(window))) >= 0; }))
      << "the preview shows no frame of the camera";
  platform::testing::Pixels shown;
  ASSERT_TRUE(WaitUntil([&] {
    shown = ScreenPixelsOf(window);
    return ShownFrame(shown) >= first + 3;
  })) << "the preview stays at frame " << first;
  platform::testing::SavePng(shown, VELLUMARK_BINARY_DIR "/capture_webcam_preview.png");
  Xdotool("key --window " + std::to_string(window) + " space");
  EXPECT_EQ(program.WaitForExit(20000), 0) << program.Errors();
  ASSERT_TRUE(fs::exists(file));
  const fake_webcam::SourceComparison seen = CompareSaved(file, false);
  EXPECT_TRUE(seen.Close()) << seen.Describe();
  EXPECT_GE(seen.frame, first + 3);
}

INSTANTIATE_TEST_SUITE_P(Desktops, CaptureWebcamPreviewTest, ::testing::Values(Desktop::kBareX),
                         vellumark::apptest::DesktopName);

}  // namespace
