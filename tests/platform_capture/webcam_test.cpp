// The capture windows on the emulated USB webcam, through the real V4L2 driver, libv4l2 and
// libv4lconvert: its description, connecting it, its formats and sizes, grabs and copies that
// hold the picture it filmed, the preview, a camera that is busy, unplugged or stalled and comes
// back, and many grabs that leave descriptors and memory as they were.
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

#include "platform/capture/frame_decode.h"
#include "tests/fake_webcam/process_figures.h"
#include "tests/fake_webcam/source_comparison.h"
#include "tests/platform_capture/webcam_test_support.h"

namespace {

using capture_test::CaptureWindow;
using capture_test::Calls;
using fake_webcam::CompareWithSource;
using webcam_test::Folder;
using webcam_test::WebcamTest;

LRESULT Send(HWND w, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
  return SendMessageA(w, message, wparam, lparam);
}

BITMAPINFOHEADER VideoFormat(HWND w) {
  BITMAPINFOHEADER h{};
  Send(w, WM_CAP_GET_VIDEOFORMAT, sizeof(h), reinterpret_cast<LPARAM>(&h));
  return h;
}

std::string LastError() {
  std::lock_guard lock(Calls().mutex);
  return Calls().errors.empty() ? "" : Calls().errors.back().text;
}

// Connects at a size YUYV offers: the camera keeps the size the test before left it at.
void ConnectAt(HWND w, int width, int height) {
  ASSERT_TRUE(Send(w, WM_CAP_DRIVER_CONNECT, 0)) << LastError();
  BITMAPINFOHEADER h = VideoFormat(w);
  h.biWidth = width;
  h.biHeight = height;
  h.biCompression = kFourCCYuy2;
  h.biBitCount = 16;
  ASSERT_TRUE(Send(w, WM_CAP_SET_VIDEOFORMAT, sizeof(h), reinterpret_cast<LPARAM>(&h)));
}

// Grabs and copies: the copied picture against what the camera filmed.
fake_webcam::SourceComparison GrabAndCompare(HWND w, int width, int height) {
  EXPECT_TRUE(Send(w, WM_CAP_GRAB_FRAME)) << LastError();
  EXPECT_TRUE(Send(w, WM_CAP_EDIT_COPY));
  int copied_width = 0, copied_height = 0;
  const std::vector<std::uint8_t> rgb = webcam_test::ClipboardAsRgb(&copied_width, &copied_height);
  EXPECT_EQ(copied_width, width);
  EXPECT_EQ(copied_height, height);
  if (copied_width != width || copied_height != height) return {};
  return CompareWithSource(rgb.data(), width, height, false);
}

TEST_F(WebcamTest, TheCameraIsDescribedConnectedAndFilmsWhatIsGrabbed) {
  char name[80] = "", version[80] = "";
  ASSERT_TRUE(capGetDriverDescriptionA(0, name, sizeof(name), version, sizeof(version)));
  EXPECT_STREQ(name, "Emulated USB Webcam");
  EXPECT_STREQ(version, "uvcvideo 6.1.0");
  EXPECT_FALSE(capGetDriverDescriptionA(1, name, sizeof(name), version, sizeof(version)))
      << "the camera's metadata node is not a second camera";

  CaptureWindow w;
  ASSERT_TRUE(w.Send(WM_CAP_DRIVER_CONNECT, 0)) << LastError();
  struct Case {
    int asked_width, asked_height;
    DWORD compression;  // what the driver delivers at that size
    int width, height;  // what the camera chose
  };
  const Case cases[] = {
      {640, 480, kFourCCYuy2, 640, 480},
      // The camera's nearest size, as uvcvideo picks it.
      {330, 250, kFourCCYuy2, 320, 240},
      // YUYV stops at 640 × 480: MJPEG, decoded through libv4lconvert.
      {1920, 1080, BI_RGB, 1920, 1080},
      {800, 600, BI_RGB, 800, 600},
      {160, 120, kFourCCYuy2, 160, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.asked_width) + " x " + std::to_string(c.asked_height));
    BITMAPINFOHEADER asked = VideoFormat(w);
    asked.biWidth = c.asked_width;
    asked.biHeight = c.asked_height;
    asked.biCompression = c.compression;
    asked.biBitCount = c.compression == BI_RGB ? 24 : 16;
    EXPECT_EQ(w.Send(WM_CAP_SET_VIDEOFORMAT, sizeof(asked), reinterpret_cast<LPARAM>(&asked)),
              c.asked_width == c.width ? TRUE : FALSE);
    const BITMAPINFOHEADER now = VideoFormat(w);
    EXPECT_EQ(now.biWidth, c.width);
    EXPECT_EQ(now.biHeight, c.height);
    EXPECT_EQ(now.biCompression, c.compression);
    const fake_webcam::SourceComparison seen = GrabAndCompare(w, c.width, c.height);
    EXPECT_TRUE(seen.Close()) << seen.Describe();
  }
}

TEST_F(WebcamTest, PreviewShowsNewFramesAtItsRate) {
  CaptureWindow w;
  ConnectAt(w, 640, 480);
  platform::capture::FrameFormat format;
  format.header = VideoFormat(w);
  ASSERT_TRUE(w.Send(WM_CAP_SET_PREVIEWRATE, 50));
  ASSERT_TRUE(w.Send(WM_CAP_SET_PREVIEW, TRUE));
  ASSERT_TRUE(capture_test::PumpUntil([] { return capture_test::FrameCalls() >= 12; }, 20000))
      << LastError();
  w.Send(WM_CAP_SET_PREVIEW, FALSE);
  std::vector<long> numbers;
  {
    std::lock_guard lock(Calls().mutex);
    for (const auto& call : Calls().frames) {
      const std::vector<std::uint8_t> rgb = webcam_test::FrameAsRgb(format, call.frame);
      numbers.push_back(fake_webcam::CompareWithSource(rgb.data(), 640, 480, false).frame);
    }
  }
  // Each preview frame is a newer one than the one before, never a frame seen again or a
  // backlog the camera filmed long before.
  for (std::size_t i = 1; i < numbers.size(); ++i) {
    EXPECT_GT(numbers[i], numbers[i - 1]) << "preview frame " << i;
  }
  EXPECT_TRUE(LastError().empty()) << LastError();
}

TEST_F(WebcamTest, AnUnpluggedOrStalledCameraSaysSoAndIsTakenAgainWhenBack) {
  CaptureWindow w;
  ConnectAt(w, 640, 480);
  ASSERT_TRUE(w.Send(WM_CAP_GRAB_FRAME)) << LastError();

  // Unplugged while previewing: said once, and the preview stops.
  ASSERT_TRUE(w.Send(WM_CAP_SET_PREVIEWRATE, 40));
  ASSERT_TRUE(w.Send(WM_CAP_SET_PREVIEW, TRUE));
  ASSERT_TRUE(capture_test::PumpUntil([] { return capture_test::FrameCalls() >= 3; }));
  Folder().Unplug(true);
  ASSERT_TRUE(capture_test::PumpUntil([] { return !LastError().empty(); })) << "no error came";
  EXPECT_NE(LastError().find("disconnected"), std::string::npos) << LastError();
  const std::size_t frames = capture_test::FrameCalls();
  capture_test::PumpUntil([] { return false; }, 300);
  EXPECT_EQ(capture_test::FrameCalls(), frames) << "the preview went on";

  // Still away: every grab says so, at once.
  capture_test::ClearCalls();
  EXPECT_FALSE(w.Send(WM_CAP_GRAB_FRAME));
  EXPECT_NE(LastError().find("disconnected"), std::string::npos) << LastError();

  Folder().Unplug(false);
  fake_webcam::SourceComparison seen = GrabAndCompare(w, 640, 480);
  EXPECT_TRUE(seen.Close()) << seen.Describe();

  // Stalled: a frame finished before may still be taken, then the grab gives up after its
  // deadline and says why.
  Folder().Stall(true);
  Sleep(200);
  w.Send(WM_CAP_GRAB_FRAME);
  capture_test::ClearCalls();
  EXPECT_FALSE(w.Send(WM_CAP_GRAB_FRAME));
  EXPECT_NE(LastError().find("no frame within"), std::string::npos) << LastError();
  Folder().Stall(false);
  seen = GrabAndCompare(w, 640, 480);
  EXPECT_TRUE(seen.Close()) << seen.Describe();
}

// Another descriptor holds the camera's buffers, as a second program streaming from it would.
TEST_F(WebcamTest, ABusyCameraSaysSoAndConnectsOnceFree) {
  const int other = open("/dev/video0", O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(other, 0);
  v4l2_requestbuffers request{};
  request.count = 2;
  request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  request.memory = V4L2_MEMORY_MMAP;
  ASSERT_EQ(ioctl(other, VIDIOC_REQBUFS, &request), 0);
  {
    CaptureWindow w;
    EXPECT_FALSE(w.Send(WM_CAP_DRIVER_CONNECT, 0));
    EXPECT_NE(LastError().find("busy"), std::string::npos) << LastError();
  }
  close(other);
  CaptureWindow w;
  EXPECT_TRUE(w.Send(WM_CAP_DRIVER_CONNECT, 0)) << LastError();
  EXPECT_TRUE(w.Send(WM_CAP_GRAB_FRAME)) << LastError();
}

// Grabs, copies and connections in a row leave the process's descriptors as they were and
// its memory about where it was (the sanitizer's own bookkeeping grows, so memory is not
// weighed under it). The window has no frame callback: the recording one keeps every frame.
TEST_F(WebcamTest, ManyGrabsLeaveDescriptorsAndMemoryFlat) {
  const auto cycle = [](int grabs) {
    HWND w = capCreateCaptureWindowA(nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, 0);
    Send(w, WM_CAP_SET_CALLBACK_ERRORA, 0, reinterpret_cast<LPARAM>(&capture_test::RecordError));
    ConnectAt(w, 160, 120);
    for (int i = 0; i < grabs; ++i) {
      ASSERT_TRUE(Send(w, WM_CAP_GRAB_FRAME)) << LastError();
      ASSERT_TRUE(Send(w, WM_CAP_EDIT_COPY));
    }
    DestroyWindow(w);
  };
  cycle(30);
  const int descriptors = fake_webcam::OpenDescriptors();
  const long resident = fake_webcam::ResidentKb();
  for (int round = 0; round < 10; ++round) cycle(30);
  EXPECT_EQ(fake_webcam::OpenDescriptors(), descriptors);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  EXPECT_LT(fake_webcam::ResidentKb() - resident, 2048) << "kB more after 300 grabs";
#endif
}

}  // namespace
