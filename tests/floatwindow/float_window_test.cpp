// FloatWindow on its own thread, headless: the window it creates, the loop's painting (centred
// picture, text only over a picture), Clear, RecordWindow, Move, closing, the messages shown
// without a window, and the window procedure's background timer.
#include <gtest/gtest.h>

#include <string>

#include "float_window_support.h"
#include "floatwindow/float_window_messages.h"
#include "test_bitmaps.h"

namespace {

using namespace float_test;
using platform::testing::Pixels;
using vellumark::FloatWindow;

void ExpectRect(const RECT& r, LONG l, LONG t, LONG rr, LONG b) {
  EXPECT_EQ(r.left, l);
  EXPECT_EQ(r.top, t);
  EXPECT_EQ(r.right, rr);
  EXPECT_EQ(r.bottom, b);
}

// Stores a picture of one gray value that fills a square client area.
void FillWithGray(FloatWindow& window, BYTE value) {
  // A single pixel has a square shape, so the fit stretches it over the whole of a square client
  // area; in a client of another shape, background would remain on two sides.
  ASSERT_EQ(window.DrawPixels(&value, 1, 1, 1), 1);
}

// True when some pixel of the rectangle is not `colour`.
bool AnyPixelOtherThan(const Pixels& pixels, const RECT& area, COLORREF colour) {
  // Right and bottom are left out, as usual for a RECT, so {0, 0, width, height} covers the whole
  // window without reading past it. An empty rectangle gives false.
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (pixels.ColorAt(x, y) != colour) return true;
    }
  }
  return false;
}

class FloatWindowTest : public Headless {};

// All four edges agree with one fifth and four fifths of the 768 rows, rounded down: 153.6 gives
// 153 and 614.4 gives 614. The horizontal edges take the same numbers, so the three widths share
// one rectangle, even though at width 500 its right edge lies beyond the screen.
TEST_F(FloatWindowTest, DefaultPlacementComesFromTheScreenHeightWhateverTheWidth) {
  for (int width : {1024, 1600, 500}) {
    SCOPED_TRACE(width);
    // Replaces the fixture's screen before the window is made. The window is local to the loop
    // body, so it has ended before the next turn starts another screen.
    platform::testing::StartHeadless(width, 768);
    RunningWindow window;
    RECT outer{};
    GetWindowRect(window.hwnd(), &outer);
    ExpectRect(outer, 153, 153, 614, 614);
    RECT client{};
    GetClientRect(window.hwnd(), &client);
    const RECT recorded = window->Take().client_rect;
    ExpectRect(recorded, 0, 0, client.right, client.bottom);
  }
}

TEST_F(FloatWindowTest, TheWindowHasItsClassStyleTitleAndBackground) {
  RunningWindow first;
  RunningWindow second;  // the class exists by now; registering it again must not matter
  for (HWND hwnd : {first.hwnd(), second.hwnd()}) {
    ASSERT_TRUE(IsWindow(hwnd));
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    EXPECT_STREQ(name, "FloatWindow32");
    GetWindowTextA(hwnd, name, sizeof name);
    EXPECT_STREQ(name, "FloatWindow");
    const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    // Masking limits the check to the named bits; other style bits are free to differ.
    EXPECT_EQ(style & (WS_VISIBLE | WS_DLGFRAME | WS_SYSMENU), WS_VISIBLE | WS_DLGFRAME | WS_SYSMENU);
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
    // A window belongs to the thread that created it, so a different id shows that the loop's
    // thread made it and not the test's.
    EXPECT_NE(GetWindowThreadProcessId(hwnd, nullptr), GetCurrentThreadId());
  }
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  ASSERT_TRUE(GetClassInfoExA(nullptr, "FloatWindow32", &wc));
  EXPECT_EQ(wc.style, 0u);
  EXPECT_EQ(wc.lpfnWndProc, vellumark::FloatWindowProc);
  // A window class may hold a system colour index plus one in place of a brush handle; the one is
  // added so that index 0 is not taken for a null brush.
  EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_SCROLLBAR + 1)));
  EXPECT_EQ(wc.hCursor, LoadCursorA(nullptr, IDC_ARROW));
  // Erased in the class colour when shown.
  const Pixels pixels = PixelsNow(*first);
  ASSERT_GT(pixels.width, 0);
  EXPECT_FALSE(AnyPixelOtherThan(pixels, {0, 0, pixels.width, pixels.height}, Background()));
}

// The space above is half of what the picture leaves free: (300 − 150) ÷ 2 = 75, while (300 − 151)
// ÷ 2 = 74.5 becomes 74. The odd row goes below, so the taller picture has 74 background rows
// above it and 75 under it.
TEST_F(FloatWindowTest, PaintCentresThePictureDroppingTheHalfPixel) {
  struct Case {
    int height;
    int top;
  };
  RunningWindow window;
  SizeClient(*window, 300, 300);
  for (const Case c : {Case{150, 75}, Case{151, 74}}) {
    SCOPED_TRACE(c.height);
    // A source as wide as the client is stored at its own size, so the fit changes nothing and
    // only the centring is tested.
    const std::string gray(300 * c.height, '\x40');
    ASSERT_EQ(window->DrawPixels(reinterpret_cast<const BYTE*>(gray.data()), 300, c.height, 1), 1);
    ExpectRect(window->Take().picture_rect, 0, 0, 300, c.height);
    const Pixels pixels = PaintedPixels(*window);
    const COLORREF picture = RGB(0x40, 0x40, 0x40);
    EXPECT_EQ(pixels.ColorAt(150, c.top - 1), Background());
    EXPECT_EQ(pixels.ColorAt(150, c.top), picture);
    // The last picture row is top + height − 1, which is 224 in both cases (75 + 150 − 1 and 74 +
    // 151 − 1). The two corners show that it spans the full width, and row 225 must be background
    // again.
    EXPECT_EQ(pixels.ColorAt(0, c.top + c.height - 1), picture);
    EXPECT_EQ(pixels.ColorAt(299, c.top + c.height - 1), picture);
    EXPECT_EQ(pixels.ColorAt(150, c.top + c.height), Background());
  }
}

TEST_F(FloatWindowTest, TextIsDrawnOnlyOverAPictureAndOnlyWhenItsXIsNotNegative) {
  RunningWindow window;
  SizeClient(*window, 300, 300);
  const COLORREF picture = RGB(0x40, 0x40, 0x40);
  // Text set at (10, 10) leaves marks inside this rectangle. Background and picture are each of
  // one colour, so any other colour found here is text.
  const RECT text_area{10, 10, 60, 30};

  // No picture: neither picture nor text, whatever the text says.
  window->SetText(10, 10, "Hello");
  // Paint is called directly because its result is part of the check: 0 when no picture is stored.
  EXPECT_EQ(window->Paint(), 0);
  EXPECT_FALSE(AnyPixelOtherThan(PixelsNow(*window), text_area, Background()));

  FillWithGray(*window, 0x40);  // resets the text
  window->SetText(10, 10, "Hello");
  EXPECT_TRUE(AnyPixelOtherThan(PaintedPixels(*window), text_area, picture));

  window->SetText(-1, 10, "Hello");
  // The text painted in the step before has to be gone as well, so the repaint must put the
  // picture back over it.
  EXPECT_FALSE(AnyPixelOtherThan(PaintedPixels(*window), text_area, picture));

  window->SetText(0, 250, "Hello");  // any y
  // Both checks use this one reading, so the empty upper area and the text lower down belong to
  // the same frame.
  const Pixels low = PaintedPixels(*window);
  EXPECT_FALSE(AnyPixelOtherThan(low, text_area, picture));
  EXPECT_TRUE(AnyPixelOtherThan(low, {0, 250, 50, 270}, picture));
}

TEST_F(FloatWindowTest, RecordWindowKeepsTheTextAndTheOtherOperationsResetIt) {
  struct Case {
    const char* name;
    void (*run)(FloatWindow&);
    bool keeps;
  };
  // Static because a lambda below takes its address without capturing it; only a lambda with no
  // captures converts to the plain function pointer in Case.
  static const BYTE gray = 0x40;
  const Case cases[] = {
      {"RecordWindow", [](FloatWindow& w) { w.RecordWindow(); }, true},
      {"Move", [](FloatWindow& w) { w.Move(100, 100, 300, 300); }, false},
      {"Clear", [](FloatWindow& w) { w.Clear(); }, false},
      {"DrawBitmap",
       [](FloatWindow& w) {
         test_bitmaps::Bitmap bitmap(4, 4, [](int, int) { return RGB(1, 2, 3); });
         w.DrawBitmap(bitmap.handle, 1);
       },
       false},
      {"DrawPixels", [](FloatWindow& w) { w.DrawPixels(&gray, 1, 1, 1); }, false},
  };
  RunningWindow window;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each case, since every operation here except RecordWindow leaves the text
    // empty and both coordinates at −1. Without this, a later case would pass on the reset of an
    // earlier one.
    window->SetText(5, 6, "caption");
    c.run(*window);
    const FloatWindow::Snapshot after = window->Take();
    if (c.keeps) {
      EXPECT_EQ(after.text, "caption");
      EXPECT_EQ(after.text_x, 5);
      EXPECT_EQ(after.text_y, 6);
    } else {
      EXPECT_EQ(after.text, "");
      EXPECT_EQ(after.text_x, -1);
      EXPECT_EQ(after.text_y, -1);
    }
  }
}

TEST_F(FloatWindowTest, LongTextIsCutToItsBuffer) {
  RunningWindow window;
  window->SetText(0, 0, std::string(400, 'x').c_str());
  // Of the 400 characters 259 remain, which makes 260 bytes with the terminating zero. The
  // overlong text is shortened, not refused.
  EXPECT_EQ(window->Take().text, std::string(259, 'x'));
}

TEST_F(FloatWindowTest, ClearDropsThePictureAndFillsTheBackground) {
  RunningWindow window;
  SizeClient(*window, 300, 300);
  FillWithGray(*window, 0x40);
  ASSERT_EQ(PaintedPixels(*window).ColorAt(150, 150), RGB(0x40, 0x40, 0x40));
  EXPECT_EQ(window->Clear(), 1);
  EXPECT_FALSE(window->Take().has_picture);
  // Read without waiting for a paint: Clear itself must have filled the background by the time it
  // returns.
  const Pixels pixels = PixelsNow(*window);
  EXPECT_FALSE(AnyPixelOtherThan(pixels, {0, 0, 300, 300}, Background()));

  // Clear leaves picture_pending as it was (checked where no loop paints meanwhile).
  FloatWindow idle;
  idle.picture_pending = true;
  idle.Clear();
  EXPECT_TRUE(idle.picture_pending);

  // The loop clears on request.
  FillWithGray(*window, 0x40);
  // Setting the flag only asks for the clear. The loop carries it out on its own thread in a later
  // pass, so the test polls until the picture is gone.
  window->clear_requested = true;
  EXPECT_TRUE(WaitUntil([&] { return !window->Take().has_picture; }));
  EXPECT_FALSE(window->clear_requested);
}

TEST_F(FloatWindowTest, RecordWindowKeepsWhatWasDrawnOnTheWindow) {
  RunningWindow window;
  RECT client{};
  GetClientRect(window.hwnd(), &client);
  HDC dc = GetDC(window.hwnd());
  const RECT patch{20, 30, 120, 80};
  HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
  // Drawn straight onto the window without FloatWindow knowing, so RecordWindow can only find the
  // patch by reading the window's own pixels.
  FillRect(dc, &patch, green);
  window->RecordWindow();
  const FloatWindow::Snapshot recorded = window->Take();
  EXPECT_TRUE(recorded.has_picture);
  ExpectRect(recorded.picture_rect, 0, 0, client.right, client.bottom);

  // Paint over everything: the loop's next paint brings the recorded picture back.
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200));
  {
    // A picture is stored by now and the loop may paint at any moment. Holding the lock keeps such
    // a paint from falling into the middle of the blue fill.
    std::lock_guard guard(window->lock);
    FillRect(dc, &client, blue);
  }
  const Pixels pixels = PaintedPixels(*window);
  EXPECT_EQ(pixels.ColorAt(20, 30), RGB(0, 200, 0));
  // FillRect leaves out the right and bottom edges, so the patch covers columns 20 to 119 and rows
  // 30 to 79. This is its last pixel, and (120, 80) lies just outside it.
  EXPECT_EQ(pixels.ColorAt(119, 79), RGB(0, 200, 0));
  EXPECT_EQ(pixels.ColorAt(120, 80), Background());
  ReleaseDC(window.hwnd(), dc);
  DeleteObject(green);
  DeleteObject(blue);
}

TEST_F(FloatWindowTest, MoveDropsThePictureAndTakesTheNewClientArea) {
  RunningWindow window;
  FillWithGray(*window, 0x40);
  EXPECT_EQ(window->Move(40, 50, 300, 200), 1);
  RECT outer{}, client{};
  GetWindowRect(window.hwnd(), &outer);
  GetClientRect(window.hwnd(), &client);
  // Move takes a position and a size, while the rectangles hold edges: 40 + 300 = 340 and 50 + 200
  // = 250. The stored placement follows in the same form.
  ExpectRect(outer, 40, 50, 340, 250);
  const FloatWindow::Snapshot after = window->Take();
  EXPECT_FALSE(after.has_picture);
  ExpectRect(after.client_rect, 0, 0, client.right, client.bottom);
  ExpectRect(window->placement, 40, 50, 340, 250);
  // And larger again.
  window->Move(10, 10, 500, 420);
  GetClientRect(window.hwnd(), &client);
  ExpectRect(window->Take().client_rect, 0, 0, client.right, client.bottom);
}

TEST_F(FloatWindowTest, ClosingTheWindowEndsTheLoop) {
  RunningWindow window;
  FillWithGray(*window, 0x40);
  // Kept aside because the window's own handle turns null when the loop ends, and IsWindow needs
  // the old value afterwards.
  const HWND hwnd = window.hwnd();
  PostMessageA(hwnd, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !window->running.load(); }));
  // Nothing waits between seeing `running` fall and these checks, so the loop must null the
  // handle, drop the picture and lower the stop request before it lowers `running`.
  EXPECT_EQ(window->hwnd.load(), nullptr);
  EXPECT_FALSE(window->Take().has_picture);
  EXPECT_FALSE(window->stop_requested);
  // The join comes before IsWindow because `running` can fall while the thread, and with it the
  // system's window, still exists for a moment.
  ASSERT_TRUE(window.Join());
  EXPECT_FALSE(IsWindow(hwnd)) << "the window ends with its thread";
  EXPECT_TRUE(platform::testing::RecordedMessageBoxes().empty());
}

TEST_F(FloatWindowTest, StopEndsTheLoopWithinAPass) {
  RunningWindow window;
  window->Stop();
  ASSERT_TRUE(WaitUntil([&] { return !window->running.load(); }));
  EXPECT_FALSE(window->stop_requested) << "cleared on the way out";
  EXPECT_TRUE(window.Join());
}

TEST_F(FloatWindowTest, OperationsThatNeedAWindowSayWhenThereIsNone) {
  FloatWindow window;  // never run
  static const BYTE gray = 0x40;
  test_bitmaps::Bitmap bitmap(4, 4, [](int, int) { return RGB(1, 2, 3); });
  window.RecordWindow();
  EXPECT_EQ(window.DrawBitmap(bitmap.handle, 1), 0);
  EXPECT_EQ(window.DrawPixels(&gray, 1, 1, 1), 0);
  EXPECT_EQ(window.Move(0, 0, 100, 100), 1);  // says nothing
  EXPECT_EQ(window.Clear(), 1);
  EXPECT_FALSE(window.Take().has_picture);
  const auto boxes = platform::testing::RecordedMessageBoxes();
  // RecordWindow, DrawBitmap and DrawPixels report once each, in the order of the calls above;
  // Move and Clear return 1 and add no box.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text,
            "FloatWindow(->base_window) error:  First, Created a Window. Second, draw it. Third, "
            "record it!");
  EXPECT_EQ(boxes[1].text,
            "FloatWindow(->base_window) Error: Created a Window before  drawing a HBITMAP");
  EXPECT_EQ(boxes[2].text, boxes[1].text);
  for (const auto& box : boxes) {
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.type, MB_OK);
    EXPECT_EQ(box.owner, nullptr);
  }
}

TEST_F(FloatWindowTest, RunSaysSoWhenTheWindowCannotBeCreated) {
  // An owner that no longer exists makes creation fail.
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "FloatTestGone";
  RegisterClassExA(&wc);
  HWND gone = CreateWindowExA(0, "FloatTestGone", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr);
  DestroyWindow(gone);

  FloatWindow window;
  window.owner_hwnd = gone;
  // Run is called on the test's own thread here. That works because a failed creation makes it
  // return false instead of entering the loop.
  EXPECT_FALSE(window.Run());
  EXPECT_FALSE(window.running);
  EXPECT_EQ(window.hwnd.load(), nullptr);
  const auto boxes = platform::testing::RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Can not do CreateWindow in FloatWindow(->base_window) Class");
  EXPECT_EQ(boxes[0].caption, "Error");
}

TEST_F(FloatWindowTest, TimerOneThousandAndOneFillsTheBackgroundOthersDoNothing) {
  RunningWindow window;
  HDC dc = GetDC(window.hwnd());
  const RECT patch{0, 0, 50, 50};
  HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
  // No picture is stored, so the loop has nothing to paint back and the patch stays until a
  // background fill removes it.
  FillRect(dc, &patch, green);
  ReleaseDC(window.hwnd(), dc);
  DeleteObject(green);

  PostMessageA(window.hwnd(), WM_TIMER, 1002, 0);
  // This wait is meant to time out: the pixel has to stay green for the full 100 ms, and any
  // change ends the wait early and fails the test. The messages are posted by hand with the
  // timer's id, so no real timer has to run.
  EXPECT_FALSE(WaitUntil([&] { return PixelsNow(*window).ColorAt(10, 10) != RGB(0, 200, 0); },
                         100));
  PostMessageA(window.hwnd(), WM_TIMER, 1001, 0);
  EXPECT_TRUE(WaitUntil([&] { return PixelsNow(*window).ColorAt(10, 10) == Background(); }));
}

}  // namespace
