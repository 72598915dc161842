// CVFWCapture's grabs with scripted drivers: the frame buffer and its sizes, frames cut to the
// room, RGB and gray from uncompressed frames of every depth (direct path) and from packed YUV
// frames through the clipboard, and the frames that give no image.
#include <algorithm>
#include <cstring>

#include "capture/vfw_capture.h"
#include "tests/platform_capture/capture_test_support.h"

namespace {

using platform::capture::FrameFormat;
using platform::testing::FakeDriverScript;
using platform::testing::InstallFakeCaptureDriver;
using vellumark::CVFWCapture;
using Bytes = std::vector<BYTE>;

// A format with `colours` as its table; biClrUsed is `clr_used`, which may leave them uncounted.
FrameFormat Format(LONG width, LONG height, WORD depth, DWORD compression = BI_RGB,
                   std::vector<RGBQUAD> colours = {}, DWORD clr_used = 0) {
  FrameFormat f = platform::testing::DibFormat(width, height, depth, compression, std::move(colours));
  f.header.biClrUsed = clr_used;
  return f;
}

class CVFWCaptureGrabTest : public capture_test::CaptureTest {
 protected:
  // An object connected to a driver that delivers `frames` in `format`.
  std::shared_ptr<platform::testing::FakeCaptureDriver> Connect(CVFWCapture& capture,
                                                                FrameFormat format,
                                                                std::vector<Bytes> frames) {
    platform::capture::RemoveInstalledCaptureDrivers();
    platform::capture::InstallCaptureDriver(9, nullptr);
    CVFWCapture::driver_count = 0;
    FakeDriverScript s;
    s.format = std::move(format);
    s.frames = std::move(frames);
    auto driver = InstallFakeCaptureDriver(0, s);
    capture.Init();
    EXPECT_EQ(capture.device, 0);
    return driver;
  }
};

int ErrorOf(CVFWCapture& c) {
  int code = -1;
  c.GetError(&code);
  return code;
}

Bytes Image(const BYTE* rgb, int height, int width) {
  return rgb ? Bytes(rgb, rgb + static_cast<std::size_t>(height) * width * 3) : Bytes{};
}

// The 24-bit 3 × 2 frame: bottom row (0, 100, 200), (1, 101, 201), (2, 102, 202), then the top
// row (10, 110, 210) ..., as blue, green, red, rows padded to 12 bytes.
const Bytes kThreeByTwo = {0,  100, 200, 1,  101, 201, 2,  102, 202, 0xAA, 0xAA, 0xAA,
                           10, 110, 210, 11, 111, 211, 12, 112, 212, 0xAA, 0xAA, 0xAA};

TEST_F(CVFWCaptureGrabTest, GrabRGBConvertsEachDepthAndLayout) {
  const RGBQUAD e1{1, 2, 3, 0}, e2{4, 5, 6, 0};
  // Y 235 with neutral colour is white and Y 16 black, exactly, in studio range; YUY2 rows are
  // stored top row first.
  const DWORD yuy2 = MakeFourCC('Y', 'U', 'Y', '2');
  struct Case {
    const char* name;
    FrameFormat format;
    Bytes frame;
    int planar;
    Bytes expected;
  };
  const Case cases[] = {
      {"24 bits interleaved", Format(3, 2, 24), kThreeByTwo, 0,
       {210, 110, 10, 211, 111, 11, 212, 112, 12, 200, 100, 0, 201, 101, 1, 202, 102, 2}},
      {"24 bits planar", Format(3, 2, 24), kThreeByTwo, 1,
       {210, 200, 211, 201, 212, 202, 110, 100, 111, 101, 112, 102, 10, 0, 11, 1, 12, 2}},
      // The colour table comes from the driver's format, the pixels from behind the room the
      // frame buffer keeps for it.
      {"8 bits, two colours", Format(2, 2, 8, BI_RGB, {e1, e2}, 2), {1, 0, 0, 0, 0, 1, 0, 0}, 0,
       {3, 2, 1, 6, 5, 4, 6, 5, 4, 3, 2, 1}},
      {"8 bits, no colour count", Format(2, 1, 8, BI_RGB, {e1, e2}, 0), {1, 7, 0, 0}, 0,
       {6, 5, 4, 0, 0, 0}},
      {"16 bits", Format(2, 1, 16), {0x43, 0x84, 0xFF, 0x7F}, 0, {8, 16, 24, 248, 248, 248}},
      {"YUY2 through the clipboard", Format(2, 2, 16, yuy2), {235, 128, 16, 128, 16, 128, 235, 128},
       0, {255, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVFWCapture capture;
    Connect(capture, c.format, {c.frame});
    int height = -1, width = -1;
    const BYTE* rgb = capture.GrabRGB(&height, &width, c.planar);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(ErrorOf(capture), 0);
    EXPECT_EQ(height, c.format.header.biHeight);
    EXPECT_EQ(width, c.format.header.biWidth);
    EXPECT_EQ(capture.rgb_size, width * height * 3);
    EXPECT_EQ(Image(rgb, height, width), c.expected);
  }
}

TEST_F(CVFWCaptureGrabTest, FramesWithoutAnImage) {
  struct Case {
    const char* name;
    FrameFormat format;
    bool image;
  };
  const Case cases[] = {
      // Depth 32 is not converted, yet the image is there, with the frame's size.
      {"32 bits", Format(2, 2, 32), true},
      {"negative height", Format(3, -2, 24), false},
      {"no width", Format(0, 2, 24), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVFWCapture capture;
    Connect(capture, c.format, {Bytes(64, 0x11)});
    int height = -7, width = -7;
    const BYTE* rgb = capture.GrabRGB(&height, &width, 0);
    if (c.image) {
      EXPECT_EQ(rgb, capture.rgb);
      EXPECT_NE(rgb, nullptr);
      EXPECT_EQ(height, 2);
      EXPECT_EQ(width, 2);
    } else {
      EXPECT_EQ(rgb, nullptr);
      EXPECT_EQ(height, -7) << "not written";
      EXPECT_EQ(width, -7);
      EXPECT_EQ(ErrorOf(capture), 1);
    }
  }
}

TEST_F(CVFWCaptureGrabTest, GrabGrayAveragesInPlaceAndKeepsTheColoursBehind) {
  CVFWCapture capture;
  // Two pixels, as blue, green, red: (31, 20, 10) and (0, 0, 255).
  Connect(capture, Format(2, 1, 24), {{31, 20, 10, 0, 0, 255, 0, 0}});
  int height = 0, width = 0;
  const BYTE* gray = capture.GrabGray(&height, &width);
  ASSERT_NE(gray, nullptr);
  EXPECT_EQ(height, 1);
  EXPECT_EQ(width, 2);
  // 20 and 85; the bytes after the first two keep the colour data of the grab.
  EXPECT_EQ(Image(gray, 1, 2), (Bytes{20, 85, 31, 255, 0, 0}));
}

TEST_F(CVFWCaptureGrabTest, FrameBufferSizesAndFramesCutToTheRoom) {
  CVFWCapture capture;
  DWORD size = 99;
  EXPECT_FALSE(capture.AllocFrameBuffer(nullptr, &size)) << "no driver selected";
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(ErrorOf(capture), 0);

  // biSizeImage 0: 18 bytes of image, unaligned, behind 40 of header.
  Bytes long_frame(100);
  for (std::size_t i = 0; i < long_frame.size(); ++i) long_frame[i] = static_cast<BYTE>(i + 1);
  Connect(capture, Format(3, 2, 24), {long_frame});
  BYTE* mine = nullptr;
  EXPECT_TRUE(capture.GrabFrame(&mine, 0, &size));
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(size, 58u);
  EXPECT_EQ(std::memcmp(mine, &capture.video_format, 40), 0);
  EXPECT_EQ(Bytes(mine + 40, mine + 58), Bytes(long_frame.begin(), long_frame.begin() + 18));
  delete[] mine;

  // A caller's buffer: the frame is cut to the capacity given, and nothing after it is touched.
  Bytes buffer(58 + 8, 0xEE);
  BYTE* given = buffer.data();
  EXPECT_TRUE(capture.GrabFrame(&given, 50, &size));
  EXPECT_EQ(size, 58u);
  EXPECT_EQ(Bytes(buffer.begin() + 40, buffer.begin() + 50), Bytes(long_frame.begin(), long_frame.begin() + 10));
  EXPECT_EQ(Bytes(buffer.begin() + 50, buffer.end()), Bytes(16, 0xEE));
  // Below a header's size, only what fits of the header.
  std::fill(buffer.begin(), buffer.end(), 0xEE);
  EXPECT_TRUE(capture.GrabFrame(&given, 8, &size));
  EXPECT_EQ(std::memcmp(buffer.data(), &capture.video_format, 8), 0);
  EXPECT_EQ(Bytes(buffer.begin() + 8, buffer.end()), Bytes(58, 0xEE));
}

TEST_F(CVFWCaptureGrabTest, AFailedGrabStoresSizeZeroAndErrorOne) {
  CVFWCapture capture;
  auto driver = Connect(capture, Format(2, 2, 24), {Bytes(16)});
  driver->SetCaptureResult({434, "No frame came"});
  BYTE* mine = nullptr;
  DWORD size = 99;
  EXPECT_FALSE(capture.GrabFrame(&mine, 0, &size));
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(ErrorOf(capture), 434) << "the window's own error";
  delete[] mine;
  capture.Close();
  EXPECT_FALSE(capture.GrabFrame(&mine, 0, &size));
  EXPECT_EQ(ErrorOf(capture), 1);
}

TEST_F(CVFWCaptureGrabTest, TheFrameBufferGrowsForALargerFormat) {
  CVFWCapture capture;
  auto driver = Connect(capture, Format(2, 2, 24), {Bytes(16, 0x40)});
  int height, width;
  ASSERT_NE(capture.GrabRGB(&height, &width, 0), nullptr);
  const DWORD first_size = capture.frame_size;
  // The driver now sends 4 × 4 frames; a new Open reads the format again.
  driver->SetFrameSize({4, 4});
  driver->SetFrames({Bytes(48, 0x80)});
  ASSERT_TRUE(capture.Open(0));
  const BYTE* rgb = capture.GrabRGB(&height, &width, 0);
  ASSERT_NE(rgb, nullptr);
  EXPECT_GT(capture.frame_size, first_size);
  EXPECT_EQ(height, 4);
  EXPECT_EQ(Image(rgb, 4, 4), Bytes(48, 0x80)) << "every row, none cut";
}

TEST_F(CVFWCaptureGrabTest, AFailedCopyToTheClipboardGivesNoImageRatherThanAnOldOne) {
  CVFWCapture capture;
  // A format the capture window cannot decode to a DIB.
  Connect(capture, Format(2, 1, 24, MakeFourCC('M', 'J', 'P', 'G')), {Bytes(8, 1)});
  // An earlier picture waits on the clipboard: a 1 × 1 white DIB.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 44);
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  const BITMAPINFOHEADER header{40, 1, 1, 1, 24, BI_RGB, 4, 0, 0, 0, 0};
  std::memcpy(bytes, &header, sizeof(header));
  std::memset(bytes + 40, 255, 4);
  GlobalUnlock(block);
  ASSERT_TRUE(OpenClipboard(capture.capture_hwnd));
  EmptyClipboard();
  ASSERT_NE(SetClipboardData(CF_DIB, block), nullptr);
  CloseClipboard();

  int height = -1, width = -1;
  EXPECT_EQ(capture.GrabRGB(&height, &width, 0), nullptr);
  EXPECT_EQ(ErrorOf(capture), IDS_CAP_DRIVER_ERROR) << "the window's own error";
  EXPECT_EQ(height, -1);
}

}  // namespace
