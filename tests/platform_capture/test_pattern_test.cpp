// The test-pattern driver: colour bars that move from frame to frame, the frame counter, any
// size; and a screenshot of a window previewing it.
#include <string>

#include "capture_test_support.h"
#include "platform/testing/testing.h"

namespace {

using namespace capture_test;
using platform::capture::InstallCaptureDriver;
using platform::capture::MakeTestPatternDriver;

// The blue, green, red of picture pixel (x, y) of a bottom-up 24-bit frame.
COLORREF At(const std::vector<BYTE>& frame, int width, int height, int x, int y) {
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  const BYTE* p = frame.data() + (height - 1 - y) * stride + 3 * x;
  return RGB(p[2], p[1], p[0]);
}

class TestPatternTest : public CaptureTest {};

TEST_F(TestPatternTest, BarsMoveAndTheCounterShows) {
  auto driver = MakeTestPatternDriver(640, 480);
  ASSERT_TRUE(driver->Connect().ok());
  EXPECT_EQ(driver->Format().header.biSizeImage, 640u * 3 * 480);
  std::vector<BYTE> first, second;
  ASSERT_TRUE(driver->CaptureFrame(first).ok());
  ASSERT_TRUE(driver->CaptureFrame(second).ok());
  const COLORREF bars[8] = {RGB(255, 255, 255), RGB(255, 255, 0), RGB(0, 255, 255), RGB(0, 255, 0),
                            RGB(255, 0, 255),   RGB(255, 0, 0),   RGB(0, 0, 255),   RGB(0, 0, 0)};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(At(first, 640, 480, 40 + 80 * i, 240), bars[i]) << i;
  // The next frame has moved by a sixty-fourth of the width: the end of the first bar is
  // already the second.
  EXPECT_EQ(At(first, 640, 480, 75, 240), bars[0]);
  EXPECT_EQ(At(second, 640, 480, 75, 240), bars[1]);
  // The counter's box is black at its corner, and its digits are white: "000000" then "000001".
  EXPECT_EQ(At(first, 640, 480, 1, 1), RGB(0, 0, 0));
  int white_first = 0, white_second = 0;
  for (int y = 0; y < 72; ++y) {
    for (int x = 0; x < 37 * 8; ++x) {
      white_first += At(first, 640, 480, x, y) == RGB(255, 255, 255);
      white_second += At(second, 640, 480, x, y) == RGB(255, 255, 255);
    }
  }
  EXPECT_GT(white_first, 0);
  EXPECT_NE(white_first, white_second) << "the last digit changed";
}

TEST_F(TestPatternTest, AnySizeWithinReason) {
  auto driver = MakeTestPatternDriver(33, 17);
  ASSERT_TRUE(driver->Connect().ok());
  EXPECT_EQ(driver->Format().header.biWidth, 33);
  std::vector<BYTE> frame;
  ASSERT_TRUE(driver->CaptureFrame(frame).ok());
  EXPECT_EQ(frame.size(), 100u * 17);  // 99 bytes of pixels, padded to 100
  EXPECT_FALSE(driver->SetFrameSize({0, 10}).ok());
  EXPECT_FALSE(driver->SetFrameSize({100000, 10}).ok());
  EXPECT_TRUE(driver->SetFrameSize({1920, 1080}).ok());
}

// WM_CAP_SET_VIDEOFORMAT takes a size the driver offers in the format it delivers there, and
// refuses the rest, the format in use saying what came of it.
TEST_F(TestPatternTest, SetVideoFormatTakesTheDriversOwnFormat) {
  InstallCaptureDriver(0, MakeTestPatternDriver(640, 480));
  CaptureWindow w;
  ASSERT_TRUE(w.Send(WM_CAP_DRIVER_CONNECT, 0));
  BITMAPINFOHEADER h{};
  ASSERT_TRUE(w.Send(WM_CAP_GET_VIDEOFORMAT, sizeof(h), reinterpret_cast<LPARAM>(&h)));
  h.biWidth = 320;
  h.biHeight = 240;
  EXPECT_TRUE(w.Send(WM_CAP_SET_VIDEOFORMAT, sizeof(h), reinterpret_cast<LPARAM>(&h)));
  BITMAPINFOHEADER now{};
  w.Send(WM_CAP_GET_VIDEOFORMAT, sizeof(now), reinterpret_cast<LPARAM>(&now));
  EXPECT_EQ(now.biWidth, 320);
  EXPECT_EQ(now.biHeight, 240);
  h.biBitCount = 16;
  h.biCompression = kFourCCYuy2;
  EXPECT_FALSE(w.Send(WM_CAP_SET_VIDEOFORMAT, sizeof(h), reinterpret_cast<LPARAM>(&h)))
      << "the pattern is never YUY2";
  h.biWidth = 0;
  EXPECT_FALSE(w.Send(WM_CAP_SET_VIDEOFORMAT, sizeof(h), reinterpret_cast<LPARAM>(&h)));
  EXPECT_FALSE(w.Send(WM_CAP_SET_VIDEOFORMAT, 12, reinterpret_cast<LPARAM>(&h)));
}

LRESULT PlainProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

TEST_F(TestPatternTest, ScreenshotOfAWindowPreviewingThePattern) {
  platform::capture::InstallCaptureDriver(0, MakeTestPatternDriver(640, 480));
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = PlainProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "CapturePreviewHost";
  RegisterClassExA(&wc);
  HWND host = CreateWindowExA(0, "CapturePreviewHost", "Preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              20, 20, 680, 520, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(host, nullptr);
  capture_test::CaptureWindow w(host, WS_CHILD | WS_VISIBLE, {10, 10, 650, 490});
  ASSERT_TRUE(w.Send(WM_CAP_DRIVER_CONNECT, 0));
  w.Send(WM_CAP_SET_PREVIEWRATE, 20);
  ASSERT_TRUE(w.Send(WM_CAP_SET_PREVIEW, TRUE));
  ASSERT_TRUE(PumpUntil([] { return FrameCalls() >= 3; }));
  w.Send(WM_CAP_SET_PREVIEW, FALSE);
  platform::testing::PumpMessages();
  const auto pixels = platform::testing::ReadWindowPixels(host);
  // The bars under the counter, where the video starts at (10, 10) of the host.
  int bar_pixels = 0;
  for (int x = 10; x < 650; ++x) {
    const COLORREF c = pixels.ColorAt(x, 300);
    const bool pure = (GetRValue(c) == 0 || GetRValue(c) == 255) && (GetGValue(c) == 0 || GetGValue(c) == 255) &&
                      (GetBValue(c) == 0 || GetBValue(c) == 255);
    bar_pixels += pure;
  }
  EXPECT_EQ(bar_pixels, 640);
  EXPECT_EQ(pixels.ColorAt(5, 5), GetSysColor(COLOR_BTNFACE)) << "the host around the video";
  EXPECT_EQ(pixels.ColorAt(12, 12), RGB(0, 0, 0)) << "the counter's box";
  const std::string path = std::string(VELLUMARK_BINARY_DIR) + "/capture_preview.png";
  EXPECT_TRUE(platform::testing::SavePng(pixels, path));
  DestroyWindow(host);
}

}  // namespace
