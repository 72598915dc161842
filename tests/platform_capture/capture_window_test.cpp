// The capture window against scripted drivers: enumeration, connecting, the callbacks and the
// thread they run on, the video format and sequence parameters, the preview, grabbing, the copy
// to the clipboard and the format dialog.
#include <atomic>
#include <cstring>
#include <thread>

#include "capture_test_support.h"
#include "platform/testing/testing.h"

namespace {

using namespace capture_test;
using platform::capture::DriverResult;
using platform::capture::FrameFormat;
using platform::testing::FakeDriverScript;
using platform::testing::InstallFakeCaptureDriver;
using platform::testing::Rgb24Format;

// Leaves the frames, the sizes and the connect result at the script's defaults; a test that
// compares exact frame bytes sets its own frames.
FakeDriverScript Script(const char* name, int width = 2, int height = 2) {
  FakeDriverScript s;
  s.name = name;
  s.format = Rgb24Format(width, height);
  return s;
}

class CaptureWindowTest : public CaptureTest {};

// Index 2 is left empty between installed drivers. It has to be reported as missing, with index 3
// keeping its place, so a caller must go on past a refusal instead of stopping at the first one.
TEST_F(CaptureWindowTest, DescriptionsFollowTheInstalledDriversWithTheirGaps) {
  FakeDriverScript first = Script("First camera");
  first.version = "version 7";
  InstallFakeCaptureDriver(0, first);
  InstallFakeCaptureDriver(1, Script("Second"));
  InstallFakeCaptureDriver(3, Script("Fourth"));
  const bool expected[10] = {true, true, false, true, false, false, false, false, false, false};
  for (UINT i = 0; i < 10; ++i) {
    // The marker text shows whether a refused lookup wrote to the name buffer at all; an empty
    // buffer could not tell "untouched" from "cleared".
    char name[80] = "untouched", version[80] = "untouched";
    EXPECT_EQ(capGetDriverDescriptionA(i, name, 80, version, 80), expected[i] ? TRUE : FALSE) << i;
    if (!expected[i]) {
      EXPECT_STREQ(name, "untouched");
    }
  }
  char name[80], version[80];
  ASSERT_TRUE(capGetDriverDescriptionA(0, name, 80, version, 80));
  EXPECT_STREQ(name, "First camera");
  EXPECT_STREQ(version, "version 7");
  // Cut to the buffers, always terminated.
  char short_name[6];
  // Six bytes hold the five letters of "First" and the terminator. The version buffer may be null
  // when its size is 0.
  ASSERT_TRUE(capGetDriverDescriptionA(0, short_name, 6, nullptr, 0));
  EXPECT_STREQ(short_name, "First");
  // The valid indexes are 0 to 9, so 10 is the first one out of range.
  EXPECT_FALSE(capGetDriverDescriptionA(10, name, 80, version, 80));
}

TEST_F(CaptureWindowTest, ConnectReportsRefusalsThroughTheErrorCallback) {
  FakeDriverScript refusing = Script("Busy camera");
  refusing.connect_result = {424, "The camera is busy"};
  InstallFakeCaptureDriver(0, refusing);
  CaptureWindow w;
  EXPECT_FALSE(w.Send(WM_CAP_DRIVER_CONNECT, 0));
  EXPECT_FALSE(w.Send(WM_CAP_DRIVER_CONNECT, 5));  // nothing installed there
  ASSERT_EQ(Calls().errors.size(), 2u);
  // Each refused connect adds one error, in order. A driver's own refusal passes its number and
  // text through unchanged, while an empty index gives IDS_CAP_DRIVER_ERROR and a text that names
  // the index.
  EXPECT_EQ(Calls().errors[0].id, 424);
  EXPECT_EQ(Calls().errors[0].text, "The camera is busy");
  EXPECT_EQ(Calls().errors[0].hwnd, static_cast<HWND>(w));
  EXPECT_EQ(Calls().errors[0].thread, GetCurrentThreadId());
  EXPECT_EQ(Calls().errors[1].id, IDS_CAP_DRIVER_ERROR);
  EXPECT_NE(Calls().errors[1].text.find("index 5"), std::string::npos);
  CAPDRIVERCAPS caps{};
  // Neither connect succeeded, so the window still has no driver: the capabilities are refused and
  // the format size is 0.
  EXPECT_FALSE(w.Send(WM_CAP_DRIVER_GET_CAPS, sizeof(caps), reinterpret_cast<LPARAM>(&caps)));
  EXPECT_EQ(w.Send(WM_CAP_GET_VIDEOFORMAT, 0, 0), 0);
}

TEST_F(CaptureWindowTest, ConnectDisconnectAndCapabilities) {
  auto first = InstallFakeCaptureDriver(2, Script("A"));
  auto second = InstallFakeCaptureDriver(4, Script("B"));
  CaptureWindow w;
  ASSERT_TRUE(w.Send(WM_CAP_DRIVER_CONNECT, 2));
  CAPDRIVERCAPS caps{};
  ASSERT_TRUE(w.Send(WM_CAP_DRIVER_GET_CAPS, sizeof(caps), reinterpret_cast<LPARAM>(&caps)));
  EXPECT_EQ(caps.wDeviceIndex, 2u);
  EXPECT_TRUE(caps.fCaptureInitialized);
  EXPECT_TRUE(caps.fHasDlgVideoFormat);
  // Connecting another driver lets go of the first.
  ASSERT_TRUE(w.Send(WM_CAP_DRIVER_CONNECT, 4));
  // `first` and `second` share state with the installed drivers, so the test can see the driver's
  // side of each connect and disconnect.
  EXPECT_FALSE(first->connected);
  EXPECT_TRUE(second->connected);
  // Only as many bytes as asked for are written.
  CAPDRIVERCAPS partial;
  // The filler exposes any write past the requested length. Four bytes cover just wDeviceIndex, so
  // fHasOverlay, the next field, must still read 0xABABABAB.
  std::memset(&partial, 0xAB, sizeof(partial));
  ASSERT_TRUE(w.Send(WM_CAP_DRIVER_GET_CAPS, 4, reinterpret_cast<LPARAM>(&partial)));
  EXPECT_EQ(partial.wDeviceIndex, 4u);
  EXPECT_EQ(static_cast<DWORD>(partial.fHasOverlay), 0xABABABABu);
  EXPECT_TRUE(w.Send(WM_CAP_DRIVER_DISCONNECT));
  EXPECT_FALSE(second->connected);
  // A second disconnect has nothing to let go of and reports failure.
  EXPECT_FALSE(w.Send(WM_CAP_DRIVER_DISCONNECT));
}

TEST_F(CaptureWindowTest, WindowsShareAConnectedDriver) {
  auto driver = InstallFakeCaptureDriver(0, Script("Shared"));
  {
    // The inner scope destroys both windows before the last checks. By then `a` has disconnected
    // itself, while `b` is still connected and must be released by its destruction.
    CaptureWindow a, b;
    ASSERT_TRUE(a.Send(WM_CAP_DRIVER_CONNECT, 0));
    ASSERT_TRUE(b.Send(WM_CAP_DRIVER_CONNECT, 0));
    // The second window joins the open connection instead of connecting the driver again.
    EXPECT_EQ(driver->connects, 1);
    a.Send(WM_CAP_DRIVER_DISCONNECT);
    EXPECT_TRUE(driver->connected) << "still in use by the other window";
    EXPECT_TRUE(b.Send(WM_CAP_GRAB_FRAME));
  }
  // Destroying a connected window disconnects it.
  EXPECT_FALSE(driver->connected);
  // One disconnect for two windows: the one sent by `a` gave up its share alone, and the driver
  // was let go with its last user.
  EXPECT_EQ(driver->disconnects, 1);
}

TEST_F(CaptureWindowTest, VideoFormatIsTheHeaderThenTheColourTable) {
  FakeDriverScript s = Script("Palette");
  s.format.header.biBitCount = 8;
  s.format.header.biClrUsed = 2;
  s.format.colours = {{1, 2, 3, 0}, {4, 5, 6, 0}};
  InstallFakeCaptureDriver(0, s);
  CaptureWindow w;
  ASSERT_TRUE(w.Send(WM_CAP_DRIVER_CONNECT, 0));
  // 40 bytes of header plus 2 colours of 4 bytes each make 48.
  EXPECT_EQ(w.Send(WM_CAP_GET_VIDEOFORMAT, 0, 0), 48) << "the size needed";
  // The 4 spare bytes behind the format catch a write beyond its end.
  BYTE bytes[48 + 4];
  std::memset(bytes, 0xEE, sizeof(bytes));
  // The result is the full size even when fewer bytes are copied, so a caller can tell that its
  // buffer was too short.
  EXPECT_EQ(w.Send(WM_CAP_GET_VIDEOFORMAT, 40, reinterpret_cast<LPARAM>(bytes)), 48);
  BITMAPINFOHEADER header;
  std::memcpy(&header, bytes, 40);
  EXPECT_EQ(header.biBitCount, 8);
  EXPECT_EQ(bytes[40], 0xEE) << "only the 40 bytes asked for";
  EXPECT_EQ(w.Send(WM_CAP_GET_VIDEOFORMAT, sizeof(bytes), reinterpret_cast<LPARAM>(bytes)), 48);
  // The second colour starts at 40 + 4 = 44, and its first byte is 4. Byte 48 lies past the format
  // and keeps its filler, although 52 bytes were offered.
  EXPECT_EQ(bytes[44], 4);
  EXPECT_EQ(bytes[48], 0xEE);
}

// No driver is connected here: the sequence parameters belong to the window and can be read and
// set without one.
TEST_F(CaptureWindowTest, SequenceSetupKeepsWhatWasSet) {
  CaptureWindow w;
  CAPTUREPARMS p{};
  ASSERT_TRUE(w.Send(WM_CAP_GET_SEQUENCE_SETUP, sizeof(p), reinterpret_cast<LPARAM>(&p)));
  // 66,667 microseconds a frame is about 15 frames a second.
  EXPECT_EQ(p.dwRequestMicroSecPerFrame, 66667u);
  EXPECT_EQ(p.wPercentDropForError, 10u);
  EXPECT_TRUE(p.fAbortLeftMouse);
  p.wPercentDropForError = 100;
  p.fYield = TRUE;
  p.dwAudioBufferSize = 12345;
  ASSERT_TRUE(w.Send(WM_CAP_SET_SEQUENCE_SETUP, sizeof(p), reinterpret_cast<LPARAM>(&p)));
  CAPTUREPARMS back{};
  ASSERT_TRUE(w.Send(WM_CAP_GET_SEQUENCE_SETUP, sizeof(back), reinterpret_cast<LPARAM>(&back)));
  // Comparing the whole structure also covers the fields that were not changed.
  EXPECT_EQ(std::memcmp(&p, &back, sizeof(p)), 0);
}

TEST_F(CaptureWindowTest, UserDataAndRemovedCallbacks) {
  InstallFakeCaptureDriver(0, Script("A"));
  CaptureWindow w;
  EXPECT_TRUE(w.Send(WM_CAP_SET_USER_DATA, 0, 0x1234));
  EXPECT_EQ(w.Send(WM_CAP_GET_USER_DATA), 0x1234);
  ASSERT_TRUE(w.Send(WM_CAP_DRIVER_CONNECT, 0));
  // A null pointer takes away the callback that CaptureWindow's constructor registered. The grab
  // must still succeed with nobody to call.
  w.Send(WM_CAP_SET_CALLBACK_FRAME, 0, 0);
  w.Send(WM_CAP_SET_CALLBACK_STATUSA, 0, 0);
  EXPECT_TRUE(w.Send(WM_CAP_GRAB_FRAME));
  EXPECT_EQ(FrameCalls(), 0u);
  EXPECT_TRUE(Calls().statuses.empty());
}

TEST_F(CaptureWindowTest, GrabCallsTheFrameCallbackOnceBeforeReturning) {
  FakeDriverScript s = Script("Frames", 1, 1);
  // Each frame is one pixel of 3 bytes plus 1 byte of row padding. The driver hands them out in
  // this order, one for each grab.
  s.frames = {{1, 2, 3, 0}, {4, 5, 6, 0}};
  InstallFakeCaptureDriver(0, s);
  CaptureWindow w;
  ASSERT_TRUE(w.Send(WM_CAP_DRIVER_CONNECT, 0));
  ASSERT_TRUE(w.Send(WM_CAP_GRAB_FRAME));
  ASSERT_EQ(FrameCalls(), 1u);
  EXPECT_EQ(Calls().frames[0].frame, (std::vector<BYTE>{1, 2, 3, 0}));
  EXPECT_EQ(Calls().frames[0].thread, GetCurrentThreadId());
  ASSERT_TRUE(w.Send(WM_CAP_GRAB_FRAME));
  ASSERT_EQ(FrameCalls(), 2u);
  EXPECT_EQ(Calls().frames[1].frame, (std::vector<BYTE>{4, 5, 6, 0}));
  // Two grabs give two pairs of IDS_CAP_BEGIN and IDS_CAP_END. Connecting adds no status of its
  // own, or the first entry would not be IDS_CAP_BEGIN.
  ASSERT_EQ(Calls().statuses.size(), 4u);
  EXPECT_EQ(Calls().statuses[0].id, IDS_CAP_BEGIN);
  EXPECT_EQ(Calls().statuses[1].id, IDS_CAP_END);
}

TEST_F(CaptureWindowTest, FailedGrabReportsTheDriversError) {
  auto driver = InstallFakeCaptureDriver(0, Script("Failing"));
  CaptureWindow w;
  EXPECT_FALSE(w.Send(WM_CAP_GRAB_FRAME)) << "no driver";
  ASSERT_TRUE(w.Send(WM_CAP_DRIVER_CONNECT, 0));
  driver->SetCaptureResult({434, "No frame came"});
  EXPECT_FALSE(w.Send(WM_CAP_GRAB_FRAME));
  EXPECT_EQ(FrameCalls(), 0u);
  // Two grabs failed but one error is recorded: without a driver the grab just returns FALSE and
  // does not call the error callback.
  ASSERT_EQ(Calls().errors.size(), 1u);
  EXPECT_EQ(Calls().errors[0].id, 434);
  EXPECT_EQ(Calls().errors[0].text, "No frame came");
}

TEST_F(CaptureWindowTest, PreviewCallsTheFrameCallbackAtItsRateUntilSwitchedOff) {
  auto driver = InstallFakeCaptureDriver(0, Script("Preview"));
  CaptureWindow w;
  EXPECT_FALSE(w.Send(WM_CAP_SET_PREVIEW, TRUE)) << "nothing to preview without a driver";
  ASSERT_TRUE(w.Send(WM_CAP_DRIVER_CONNECT, 0));
  // The rate is the time between frames in milliseconds, not frames per second. The frames come
  // from a timer, so they arrive only while this thread pumps its messages.
  ASSERT_TRUE(w.Send(WM_CAP_SET_PREVIEWRATE, 15));
  ASSERT_TRUE(w.Send(WM_CAP_SET_PREVIEW, TRUE));
  ASSERT_TRUE(PumpUntil([] { return FrameCalls() >= 3; }));
  EXPECT_EQ(Calls().frames[0].thread, GetCurrentThreadId());
  ASSERT_TRUE(w.Send(WM_CAP_SET_PREVIEW, FALSE));
  // Both counts are taken after the preview is off. The callbacks run on this thread, so none can
  // slip in between the two reads.
  const std::size_t seen = FrameCalls();
  const int captures = driver->captures;
  // The preview timer is gone: however long the loop runs, nothing more arrives.
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, w, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  // 60 ms is four periods of 15 ms, so a timer still alive would be due by the time the messages
  // are pumped.
  Sleep(60);
  platform::testing::PumpMessages();
  EXPECT_EQ(FrameCalls(), seen);
  EXPECT_EQ(driver->captures, captures);
}

TEST_F(CaptureWindowTest, GrabStopsThePreview) {
  InstallFakeCaptureDriver(0, Script("Preview"));
  CaptureWindow w;
  ASSERT_TRUE(w.Send(WM_CAP_DRIVER_CONNECT, 0));
  w.Send(WM_CAP_SET_PREVIEWRATE, 10);
  ASSERT_TRUE(w.Send(WM_CAP_SET_PREVIEW, TRUE));
  ASSERT_TRUE(PumpUntil([] { return FrameCalls() >= 1; }));
  ASSERT_TRUE(w.Send(WM_CAP_GRAB_FRAME));
  // Counted after the grab, which delivers a frame of its own. The 40 ms that follow are four
  // preview periods of 10 ms.
  const std::size_t seen = FrameCalls();
  Sleep(40);
  platform::testing::PumpMessages();
  EXPECT_EQ(FrameCalls(), seen);
}

TEST_F(CaptureWindowTest, CallbacksRunOnTheWindowsThreadWhenAnotherThreadSends) {
  FakeDriverScript s = Script("Remote", 1, 1);
  s.frames = {{9, 8, 7, 0}};
  InstallFakeCaptureDriver(0, s);
  HWND window = nullptr;
  DWORD window_thread = 0;
  std::atomic<bool> stop{false};
  // The window belongs to the thread that creates it, so that thread has to keep pumping for the
  // messages sent from the test's thread to be handled. It also has to destroy the window itself,
  // which happens when `w` leaves the lambda's scope.
  std::thread owner([&] {
    capture_test::CaptureWindow w;
    window_thread = GetCurrentThreadId();
    // Publishes the handle through atomic_ref, which pairs with the atomic load in the waiting
    // loop. The handle is not written again, so the sends that follow can read it plainly.
    std::atomic_ref(window).store(w);
    while (!stop) {
      platform::testing::PumpMessages();
      Sleep(1);
    }
  });
  while (!std::atomic_ref(window).load()) Sleep(1);
  EXPECT_TRUE(SendMessageA(window, WM_CAP_DRIVER_CONNECT, 0, 0));
  EXPECT_TRUE(SendMessageA(window, WM_CAP_GRAB_FRAME, 0, 0));
  stop = true;
  // After the join no callback can still be running, so the record and window_thread can be read
  // without a lock.
  owner.join();
  ASSERT_EQ(FrameCalls(), 1u);
  EXPECT_EQ(Calls().frames[0].thread, window_thread);
  EXPECT_NE(window_thread, GetCurrentThreadId());
}

// A frame callback that destroys its window in the middle of a grab.
LRESULT DestroyingFrameCallback(HWND hwnd, LPVIDEOHDR) {
  DestroyWindow(hwnd);
  return TRUE;
}

TEST_F(CaptureWindowTest, ACallbackMayDestroyTheWindow) {
  auto driver = InstallFakeCaptureDriver(0, Script("A"));
  HWND w = capCreateCaptureWindowA(nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, 0);
  ASSERT_TRUE(SendMessageA(w, WM_CAP_DRIVER_CONNECT, 0, 0));
  // The window is created by hand, without CaptureWindow, so this is the one callback it has.
  SendMessageA(w, WM_CAP_SET_CALLBACK_FRAME, 0, reinterpret_cast<LPARAM>(DestroyingFrameCallback));
  // The result is not checked, because the window is destroyed while it is still handling this
  // message. What counts is that the call returns and that the driver was disconnected on the way.
  SendMessageA(w, WM_CAP_GRAB_FRAME, 0, 0);
  EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(driver->connected);
}

struct CopyCase {
  const char* name;
  FrameFormat format;
  // The bytes as the driver delivers them, in the format's own row order and with its row padding.
  std::vector<BYTE> frame;
  std::vector<std::vector<COLORREF>> expected;  // picture rows from the top
};

// A negative height stands for rows stored top first, as in BITMAPINFOHEADER.
FrameFormat Format(int width, int height, WORD depth, DWORD compression = BI_RGB,
                   std::vector<RGBQUAD> colours = {}) {
  return platform::testing::DibFormat(width, height, depth, compression, std::move(colours));
}

TEST_F(CaptureWindowTest, EditCopyPutsA24BitDibOfTheFrameOnTheClipboard) {
  const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255);
  const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
  // In the 5-5-5 case 0x7C00 holds red 31, and 31 × 8 = 248, so full red comes out as 248 and not
  // 255. In the palette case index 7 lies past the two colours and becomes black. In the 1-bit
  // case 0xA0 is 1010 0000, read from the highest bit: white, black, white. The short frame needs
  // two rows of 4 bytes but has one; rows are stored bottom-up, so that one is the lower row and
  // the upper one is black.
  const CopyCase cases[] = {
      {"24 bits, bottom-up", Format(2, 2, 24),
       Rgb24Rows({{0, 0, 255, 0, 255, 0}, {255, 0, 0, 255, 255, 255}}),
       {{red, green}, {blue, white}}},
      {"24 bits, top-down", Format(2, -2, 24),
       {0, 0, 255, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0},
       {{red, green}, {white, blue}}},
      {"32 bits", Format(2, 1, 32), {255, 0, 0, 0, 0, 0, 255, 0}, {{blue, red}}},
      {"16 bits, 5-5-5", Format(2, 1, 16), {0x00, 0x7C, 0x1F, 0x00, 0, 0}, {{RGB(248, 0, 0), RGB(0, 0, 248)}}},
      {"8 bits, index past the table", Format(3, 1, 8, BI_RGB, {{0, 0, 255, 0}, {255, 0, 0, 0}}),
       {1, 0, 7, 0}, {{blue, red, black}}},
      {"1 bit", Format(3, 1, 1, BI_RGB, {{0, 0, 0, 0}, {255, 255, 255, 0}}), {0xA0, 0, 0, 0},
       {{white, black, white}}},
      // YUY2, always stored top row first: Y 81, U 90, V 240 is red; Y 41, U 240, V 110 blue.
      {"YUY2", Format(2, 2, 16, kFourCCYuy2), {81, 90, 81, 240, 41, 240, 41, 110},
       {{RGB(255, 0, 0), RGB(255, 0, 0)}, {RGB(0, 0, 255), RGB(0, 0, 255)}}},
      {"UYVY", Format(2, 1, 16, kFourCCUyvy), {90, 81, 240, 81}, {{RGB(255, 0, 0), RGB(255, 0, 0)}}},
      // A frame shorter than its format: the rows it lacks come out black.
      {"short frame", Format(1, 2, 24), {0, 0, 255, 0}, {{black}, {red}}},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case puts its own driver at index 0. The window of the case before is already gone,
    // destroyed at the end of its loop pass.
    platform::capture::RemoveInstalledCaptureDrivers();
    FakeDriverScript s;
    s.format = c.format;
    s.frames = {c.frame};
    InstallFakeCaptureDriver(0, s);
    CaptureWindow w;
    ASSERT_TRUE(w.Send(WM_CAP_DRIVER_CONNECT, 0));
    ASSERT_TRUE(w.Send(WM_CAP_GRAB_FRAME));
    ASSERT_TRUE(w.Send(WM_CAP_EDIT_COPY));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    const ClipboardDib dib = ReadClipboardDib();
    // ReadClipboardDib sets `present` only for a 24-bit DIB with a positive height, so this also
    // checks that each source format was converted to that one layout.
    ASSERT_TRUE(dib.present);
    EXPECT_EQ(dib.header.biCompression, BI_RGB);
    ASSERT_EQ(dib.rows.size(), c.expected.size());
    for (std::size_t y = 0; y < c.expected.size(); ++y) {
      ASSERT_EQ(dib.rows[y].size(), c.expected[y].size());
      for (std::size_t x = 0; x < c.expected[y].size(); ++x) {
        const COLORREF got = dib.rows[y][x], want = c.expected[y][x];
        // YUV decoding rounds: a couple of levels either way.
        EXPECT_NEAR(GetRValue(got), GetRValue(want), 2) << x << "," << y;
        EXPECT_NEAR(GetGValue(got), GetGValue(want), 2) << x << "," << y;
        EXPECT_NEAR(GetBValue(got), GetBValue(want), 2) << x << "," << y;
      }
    }
  }
}

TEST_F(CaptureWindowTest, EditCopyRefusesWhatItCannotDecodeAndABusyClipboard) {
  FakeDriverScript s;
  // A compressed format that the copy has no decoder for: connecting works, and the refusal comes
  // from the copy.
  s.format = Format(2, 2, 24, MakeFourCC('M', 'J', 'P', 'G'));
  InstallFakeCaptureDriver(0, s);
  CaptureWindow w;
  EXPECT_FALSE(w.Send(WM_CAP_EDIT_COPY)) << "not connected";
  ASSERT_TRUE(w.Send(WM_CAP_DRIVER_CONNECT, 0));
  EXPECT_FALSE(w.Send(WM_CAP_EDIT_COPY));
  // The copy without a driver recorded no error; this one comes from the format that cannot be
  // decoded.
  ASSERT_EQ(Calls().errors.size(), 1u);
  EXPECT_EQ(Calls().errors[0].id, IDS_CAP_DRIVER_ERROR);

  platform::capture::RemoveInstalledCaptureDrivers();
  InstallFakeCaptureDriver(0, Script("Plain"));
  // A second window, because `w` was connected to the driver that has just been removed.
  CaptureWindow v;
  ASSERT_TRUE(v.Send(WM_CAP_DRIVER_CONNECT, 0));
  std::atomic<bool> opened{false}, release{false};
  std::thread holder([&] {
    // The clipboard stays open on this thread until `release` is set, and `opened` keeps the copy
    // from being tried before that.
    OpenClipboard(nullptr);
    opened = true;
    while (!release) Sleep(1);
    CloseClipboard();
  });
  while (!opened) Sleep(1);
  // A fatal ASSERT would return from the test before the join, and destroying a thread that is
  // still joinable ends the whole program.
  EXPECT_FALSE(v.Send(WM_CAP_EDIT_COPY)) << "another thread has the clipboard open";
  release = true;
  holder.join();
  EXPECT_TRUE(v.Send(WM_CAP_EDIT_COPY)) << "without a grab, the copy takes a frame itself";
}

TEST_F(CaptureWindowTest, FormatDialogAppliesTheChosenSize) {
  FakeDriverScript s = Script("Sizes", 320, 240);
  s.sizes = {{160, 120}, {320, 240}, {640, 480}};
  InstallFakeCaptureDriver(0, s);
  CaptureWindow w;
  ASSERT_TRUE(w.Send(WM_CAP_DRIVER_CONNECT, 0));
  // Once the dialog is up (with the current size selected), Down and Enter choose the next one.
  static bool pressed;
  // The timer callback is a plain function pointer, so its lambda cannot capture and the flag has
  // to be static. It is reset here because a static keeps its value when the test is repeated in
  // one process.
  pressed = false;
  // The dialog keeps the send below from returning until it closes, so the keys must come from a
  // timer that the dialog's own message loop dispatches.
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = GetActiveWindow();
    // Waits for a tick at which the active window has control 100, then acts once; later ticks
    // must not press the keys again.
    if (pressed || !dialog || GetDlgItem(dialog, 100) == nullptr) return;
    pressed = true;
    platform::testing::PressKey(VK_DOWN);
    platform::testing::PressKey(VK_RETURN);
  });
  EXPECT_TRUE(w.Send(WM_CAP_DLG_VIDEOFORMAT));
  KillTimer(nullptr, timer);
  // Tells a dialog that was answered from a send that returned without showing one.
  EXPECT_TRUE(pressed);
  BITMAPINFOHEADER header{};
  w.Send(WM_CAP_GET_VIDEOFORMAT, sizeof(header), reinterpret_cast<LPARAM>(&header));
  // Down moves from 320 × 240, the second size, to the third. Had the dialog opened on the first
  // size, the result would be 320 × 240, so this checks the initial selection as well.
  EXPECT_EQ(header.biWidth, 640);
  EXPECT_EQ(header.biHeight, 480);
}

}  // namespace
