// CVFWCapture on the platform's capture windows with scripted drivers: enumeration and its gaps,
// opening, selecting and closing, the error record, the preview inside a parent window, copies,
// and grabs on the direct and the clipboard paths.
#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "capture/vfw_capture.h"
#include "tests/platform_capture/capture_test_support.h"

namespace {

using capture_test::PumpUntil;
using platform::capture::FrameFormat;
using platform::testing::FakeDriverScript;
using platform::testing::InstallFakeCaptureDriver;
using platform::testing::Rgb24Format;
using vellumark::CVFWCapture;
using Bytes = std::vector<BYTE>;

// The defaults give a 2 × 2, 24-bit driver with no frames of its own, enough for tests that look
// at connecting and selecting rather than at pixels. Tests that grab from such a driver still
// expect an image.
FakeDriverScript Script(const char* name, FrameFormat format = Rgb24Format(2, 2),
                        std::vector<Bytes> frames = {}) {
  FakeDriverScript s;
  s.name = name;
  s.format = std::move(format);
  s.frames = std::move(frames);
  return s;
}

class CVFWCaptureTest : public capture_test::CaptureTest {
 protected:
  void SetUp() override {
    CaptureTest::SetUp();
    // Enumeration runs once per process; each test starts as a fresh process would.
    CVFWCapture::driver_count = 0;
    // An index left by an earlier test could otherwise pass for one that this test's enumeration
    // stored.
    std::memset(CVFWCapture::driver_index_table, 0, sizeof(CVFWCapture::driver_index_table));
  }
};

// The code starts at -1, so a GetError that wrote nothing would not look like 0, which stands for
// no error.
int ErrorOf(CVFWCapture& c) {
  int code = -1;
  c.GetError(&code);
  return code;
}

// A closed object has no window, position -1 and a video format of zeros. Comparing the header as
// raw memory works because its fields fill it without padding.
void ExpectClosed(const CVFWCapture& c) {
  EXPECT_EQ(c.capture_hwnd, nullptr);
  EXPECT_EQ(c.device, -1);
  BITMAPINFOHEADER zero{};
  EXPECT_EQ(std::memcmp(&c.video_format, &zero, sizeof(zero)), 0);
}

// Positions are counted upwards from 0 until one does not connect. With drivers at 0, 1 and 3 the
// gap at 2 ends the count at 2, and a refusal at 1 leaves a count of 1 although a driver waits at
// 2.
TEST_F(CVFWCaptureTest, EnumerationStopsAtTheFirstGapOrRefusal) {
  struct Case {
    const char* name;
    std::vector<int> installed;
    int refusing;  // an installed index whose driver refuses to connect, or -1
    std::uint16_t expected_count;
  };
  const Case cases[] = {
      {"drivers at 0, 1 and 3", {0, 1, 3}, -1, 2},
      {"a refusal at 1", {0, 1, 2}, 1, 1},
      {"nothing at 0", {1, 2}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::capture::RemoveInstalledCaptureDrivers();
    platform::capture::InstallCaptureDriver(9, nullptr);
    // With the count back at 0, the Open below enumerates again and sees this case's drivers
    // instead of the previous ones.
    CVFWCapture::driver_count = 0;
    for (int index : c.installed) {
      FakeDriverScript s = Script("Camera");
      if (index == c.refusing) s.connect_result = {424, "busy"};
      InstallFakeCaptureDriver(index, s);
    }
    CVFWCapture capture;
    const BOOL opened = capture.Open(0);
    EXPECT_EQ(CVFWCapture::driver_count, c.expected_count);
    // As counting ends at the first gap, position and driver index are the same number for the
    // drivers found.
    for (int i = 0; i < c.expected_count; ++i) EXPECT_EQ(CVFWCapture::driver_index_table[i], i);
    if (c.expected_count == 0) {
      EXPECT_FALSE(opened);
      EXPECT_EQ(ErrorOf(capture), 20);
      ExpectClosed(capture);
    } else {
      EXPECT_TRUE(opened);
      // The position just past the drivers found does not exist.
      EXPECT_FALSE(capture.Open(c.expected_count));
      EXPECT_EQ(ErrorOf(capture), 20);
      ExpectClosed(capture);
    }
  }
}

// A count of 0 means both not yet enumerated and nothing found, so a failed Open does not fix the
// result for the rest of the process.
TEST_F(CVFWCaptureTest, OpenWithoutDriversEnumeratesAgainNextTime) {
  CVFWCapture capture;
  EXPECT_FALSE(capture.Open(0));
  EXPECT_EQ(CVFWCapture::driver_count, 0);
  InstallFakeCaptureDriver(0, Script("Late camera"));
  EXPECT_TRUE(capture.Open(0));
  EXPECT_EQ(CVFWCapture::driver_count, 1);
}

TEST_F(CVFWCaptureTest, OpenConnectsTheDriverWithItsFormatAndSequenceParameters) {
  InstallFakeCaptureDriver(0, Script("First"));
  // The size differs from the first driver's 2 × 2, so the format read back shows which of the two
  // was connected.
  auto second = InstallFakeCaptureDriver(1, Script("Second", Rgb24Format(4, 3)));
  CVFWCapture capture;
  ASSERT_TRUE(capture.Open(1));
  HWND w = capture.GetCaptureWindow();
  ASSERT_TRUE(IsWindow(w));
  EXPECT_FALSE(IsWindowVisible(w));
  EXPECT_EQ(capture.device, 1);
  EXPECT_TRUE(second->connected);
  BITMAPINFOHEADER format{};
  EXPECT_EQ(capture.GetVideoFormat(&format), &format);
  EXPECT_EQ(format.biWidth, 4);
  EXPECT_EQ(format.biHeight, 3);
  CAPDRIVERCAPS caps{};
  EXPECT_TRUE(capture.GetDriverCaps(&caps));
  EXPECT_EQ(caps.wDeviceIndex, 1u);
  // The window carries a pointer to its object, so code that is handed just the window can find
  // the object.
  EXPECT_EQ(SendMessageA(w, WM_CAP_GET_USER_DATA, 0, 0), reinterpret_cast<LRESULT>(&capture));
  CAPTUREPARMS parms{};
  SendMessageA(w, WM_CAP_GET_SEQUENCE_SETUP, sizeof(parms), reinterpret_cast<LPARAM>(&parms));
  // At 100 percent, dropped frames alone do not turn a capture into an error.
  EXPECT_EQ(parms.wPercentDropForError, 100u);
  EXPECT_TRUE(parms.fYield);
  EXPECT_FALSE(parms.fCaptureAudio);
  EXPECT_FALSE(parms.fAbortLeftMouse);
  EXPECT_FALSE(parms.fAbortRightMouse);
  // 66667 microseconds is 1,000,000 / 15, about 15 frames a second.
  EXPECT_EQ(parms.dwRequestMicroSecPerFrame, 66667u) << "the driver's own value is kept";
  EXPECT_EQ(parms.vKeyAbort, static_cast<UINT>(VK_ESCAPE));

  capture.Close();
  ExpectClosed(capture);
  EXPECT_FALSE(IsWindow(w)) << "a closed object keeps no window";
  EXPECT_FALSE(second->connected);
}

TEST_F(CVFWCaptureTest, SelectDeviceOnTheConnectedPositionOrAClosedObjectSendsNothing) {
  auto first = InstallFakeCaptureDriver(0, Script("First"));
  InstallFakeCaptureDriver(1, Script("Second"));
  CVFWCapture capture;
  ASSERT_TRUE(capture.Open(0));
  // Enumeration itself connects the driver, so the count is already 2 here. It must stay at 2 when
  // position 0 is selected again.
  EXPECT_EQ(first->connects, 2) << "once to enumerate, once to select";
  EXPECT_TRUE(capture.SelectDevice(0));
  EXPECT_EQ(first->connects, 2);
  EXPECT_TRUE(first->connected);
  EXPECT_TRUE(capture.SelectDevice(1));
  EXPECT_FALSE(first->connected);
  EXPECT_EQ(capture.device, 1);
  EXPECT_FALSE(capture.SelectDevice(2));
  EXPECT_EQ(ErrorOf(capture), 20);
  EXPECT_FALSE(capture.SelectDevice(-1));
  EXPECT_EQ(ErrorOf(capture), 20);

  // The driver count is shared by all objects, so this one can check positions against the earlier
  // enumeration without a window. A position in range succeeds but opens nothing, and one past the
  // end still gives error 20.
  CVFWCapture closed;
  EXPECT_TRUE(closed.SelectDevice(1));
  EXPECT_EQ(ErrorOf(closed), 0);
  ExpectClosed(closed);
  EXPECT_FALSE(closed.SelectDevice(2));
  EXPECT_EQ(ErrorOf(closed), 20);
}

TEST_F(CVFWCaptureTest, ErrorRecordKeepsTheWindowsNumberAndTextThroughAFailedOpen) {
  InstallFakeCaptureDriver(0, Script("Camera"));
  CVFWCapture capture;
  // The first Open must succeed so that the driver is counted. Had it refused during enumeration,
  // the count would be 0 and the error 20 instead of the driver's 424.
  ASSERT_TRUE(capture.Open(0));
  capture.Close();
  // The driver found at enumeration now refuses, with a text longer than the record holds.
  const std::string long_text(150, 'x');
  FakeDriverScript refusing = Script("Camera");
  refusing.connect_result = {424, "The camera is busy " + long_text};
  InstallFakeCaptureDriver(0, refusing);
  EXPECT_FALSE(capture.Open(0));
  ExpectClosed(capture);
  int code = 0;
  char text[100];
  // Filling the array with a letter shows that GetError writes the terminator itself.
  std::memset(text, 'z', sizeof(text));
  capture.GetError(&code, text);
  EXPECT_EQ(code, 424);
  // The record holds 99 characters and a terminator: the 19 of the opening words and 80 of the 150
  // x's.
  EXPECT_EQ(std::string(text), ("The camera is busy " + long_text).substr(0, 99));
  // Both outputs may be null, and the third argument clears the record, as the next read shows.
  capture.GetError(nullptr, nullptr, true);
  capture.GetError(&code, text);
  EXPECT_EQ(code, 0);
  EXPECT_STREQ(text, "");
}

// A visible top-level window for the capture window to preview in.
HWND ParentWindow() {
  // A class name can be registered once per process, while several tests call this function.
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "CVFWCaptureTestParent";
    RegisterClassExA(&wc);
    registered = true;
  }
  // The parent has to be visible, because IsWindowVisible is false for a child whose parent is
  // hidden. The caller destroys the window.
  return CreateWindowExA(0, "CVFWCaptureTestParent", "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                         10, 10, 400, 300, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(CVFWCaptureTest, AttachPreviewsInTheParentAndDetachHidesItAgain) {
  auto driver = InstallFakeCaptureDriver(0, Script("Camera", Rgb24Format(32, 24)));
  CVFWCapture capture;
  EXPECT_EQ(capture.Detach(), 0) << "not attached";
  ASSERT_TRUE(capture.Open(0));
  HWND parent = ParentWindow();
  HWND w = capture.GetCaptureWindow();
  EXPECT_TRUE(capture.AttachToParent(parent, 5, 6, 33));
  EXPECT_TRUE(capture.attached);
  EXPECT_EQ(GetParent(w), parent);
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)) & ~WS_VISIBLE, WS_CHILD);
  RECT rect;
  GetWindowRect(w, &rect);
  // GetWindowRect gives screen coordinates, so the parent's client origin is subtracted to compare
  // with the 5 and 6 passed in.
  POINT origin{0, 0};
  ClientToScreen(parent, &origin);
  EXPECT_EQ(rect.left - origin.x, 5);
  EXPECT_EQ(rect.top - origin.y, 6);
  EXPECT_EQ(rect.right - rect.left, 32) << "the video's own size";
  EXPECT_EQ(rect.bottom - rect.top, 24);
  // The preview runs, and its frames leave the object's buffers alone.
  const int before = driver->captures;
  EXPECT_TRUE(PumpUntil([&] { return driver->captures >= before + 3; }));
  EXPECT_EQ(capture.frame, nullptr);
  EXPECT_EQ(capture.rgb, nullptr);

  EXPECT_TRUE(capture.Detach());
  EXPECT_FALSE(capture.attached);
  EXPECT_EQ(GetParent(w), nullptr);
  // The style is compared whole, so this also proves that the window is hidden again.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)), WS_POPUP);
  const int stopped = driver->captures;
  // The condition is never met, so messages are pumped for the full time and a preview still
  // running would raise the count.
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(driver->captures, stopped) << "no preview after Detach";
  DestroyWindow(parent);
}

TEST_F(CVFWCaptureTest, AGrabSwitchesThePreviewOnAgainWhenAttached) {
  auto driver = InstallFakeCaptureDriver(0, Script("Camera", Rgb24Format(8, 8)));
  CVFWCapture capture;
  capture.Init();
  HWND parent = ParentWindow();
  capture.AttachToParent(parent, 0, 0, 8, 8, 20);
  int h = 0, w = 0;
  ASSERT_NE(capture.GrabRGB(&h, &w, 0), nullptr);
  // Counting starts after the grab, so its own capture cannot pass for a preview frame.
  const int after_grab = driver->captures;
  EXPECT_TRUE(PumpUntil([&] { return driver->captures >= after_grab + 2; }));
  // Also after a failed grab.
  driver->SetCaptureResult({434, "no frame"});
  EXPECT_EQ(capture.GrabRGB(&h, &w, 0), nullptr);
  EXPECT_EQ(ErrorOf(capture), 434);
  driver->SetCaptureResult({});
  const int after_failure = driver->captures;
  EXPECT_TRUE(PumpUntil([&] { return driver->captures >= after_failure + 2; }));
  // The capture window is still a child here, so it is destroyed with the parent, before the
  // capture object goes out of scope.
  DestroyWindow(parent);
}

TEST_F(CVFWCaptureTest, CopiesOpenTheSameDriverInAWindowOfTheirOwn) {
  InstallFakeCaptureDriver(0, Script("First"));
  InstallFakeCaptureDriver(1, Script("Second"));
  CVFWCapture source;
  // Position 1 is used because a copy that merely opened the default position 0 would then be
  // noticed.
  ASSERT_TRUE(source.Open(1));
  CVFWCapture copy(source);
  EXPECT_NE(copy.capture_hwnd, nullptr);
  EXPECT_NE(copy.capture_hwnd, source.capture_hwnd);
  EXPECT_EQ(copy.device, 1);
  CAPDRIVERCAPS caps{};
  copy.GetDriverCaps(&caps);
  EXPECT_EQ(caps.wDeviceIndex, 1u);

  CVFWCapture closed;
  // Assignment follows the source's state both ways: a closed source closes the target, and an
  // open one opens it again.
  copy = closed;
  ExpectClosed(copy);
  copy = source;
  EXPECT_EQ(copy.device, 1);
  HWND before = copy.capture_hwnd;
  copy = copy;
  EXPECT_EQ(copy.capture_hwnd, before) << "assigning to itself does nothing";
}

TEST_F(CVFWCaptureTest, InitOpensPositionZeroAndReleasesTheBuffers) {
  InstallFakeCaptureDriver(0, Script("Camera"));
  CVFWCapture capture;
  EXPECT_EQ(capture.Init(), 0);
  EXPECT_TRUE(capture.ready);
  EXPECT_EQ(capture.device, 0);
  int h, w;
  // The grab fills both buffers, so the second Init has something to release. The pointer returned
  // here must not be used after it.
  ASSERT_NE(capture.GrabRGB(&h, &w, 0), nullptr);
  EXPECT_NE(capture.frame, nullptr);
  capture.Init();
  EXPECT_EQ(capture.frame, nullptr);
  EXPECT_EQ(capture.rgb, nullptr);
  EXPECT_EQ(capture.frame_size, 0u);
  EXPECT_EQ(capture.rgb_size, 0);
  capture.Abort();
  EXPECT_FALSE(capture.ready);
}

}  // namespace
