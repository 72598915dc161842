// MyFloatWindow, headless: the one-window rule and its message, a new window after the close
// box or Close, placement and title, a window that cannot be created, ShowImageFile with and
// without a size, and an owner that never made a window.
#include <gtest/gtest.h>

#include <Magick++.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "convert/magick_setup.h"
#include "float_window_support.h"
#include "floatwindow/my_float_window.h"
#include "tests/support/special_files.h"

namespace {

using namespace float_test;
using platform::testing::Pixels;
using platform::testing::RecordedMessageBoxes;
using vellumark::MyFloatWindow;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

void ExpectRect(const RECT& r, LONG l, LONG t, LONG rr, LONG b) {
  EXPECT_EQ(r.left, l);
  EXPECT_EQ(r.top, t);
  EXPECT_EQ(r.right, rr);
  EXPECT_EQ(r.bottom, b);
}

RECT WindowRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

// A 200 × 100 PNG, its left half red and its right half blue, named for this process (the
// tests run side by side in several processes).
std::string MakeTwoColourPng() {
  vellumark::EnsureMagickInitialised();
  // Three bytes per pixel, row by row from the top, all black at first. The loop raises one byte
  // of each pixel: offset 0, red, for x below 100 and offset 2, blue, from there on. For pixel
  // (150, 1) that is byte (200 + 150) × 3 + 2 = 1052.
  std::vector<unsigned char> rgb(200 * 100 * 3, 0);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) rgb[(y * 200 + x) * 3 + (x < 100 ? 0 : 2)] = 255;
  }
  Magick::Image image(200, 100, "RGB", Magick::CharPixel, rgb.data());
  const std::string path =
      ::testing::TempDir() + "floatwindow-two-colours-" + std::to_string(getpid()) + ".png";
  // The extension in the path selects PNG as the format.
  image.write(path);
  return path;
}

// The pixels of the owner's window, read back.
Pixels OwnerPixels(const MyFloatWindow& owner) {
  return platform::testing::ReadWindowPixels(owner.GetHwnd());
}

class MyFloatWindowTest : public Headless {};

TEST_F(MyFloatWindowTest, AnOwnerThatNeverCreatedAWindowDoesNothing) {
  {
    // The inner block ends the owner before the boxes are counted, so a message raised by its
    // destructor would be noticed too.
    MyFloatWindow owner;
    EXPECT_FALSE(owner.HasWindow());
    EXPECT_EQ(owner.GetHwnd(), nullptr);
    // Four different values, so that a write to any edge shows. The call reports 0 and must leave
    // the rectangle alone.
    RECT untouched{1, 2, 3, 4};
    EXPECT_EQ(owner.GetClientArea(&untouched), 0);
    ExpectRect(untouched, 1, 2, 3, 4);
    const BYTE gray = 1;
    // An owner without a window answers 0 and stays silent, whereas a bare FloatWindow shows a
    // message box for the same call.
    EXPECT_EQ(owner.DrawPixels(&gray, 1, 1, 1), 0);
    EXPECT_EQ(owner.DrawBitmap(nullptr, 1), 0);
    EXPECT_EQ(owner.Clear(), 0);
    EXPECT_EQ(owner.Move(0, 0, 10, 10), 0);
    owner.SetText(0, 0, "x");
    owner.RecordWindow();
    EXPECT_EQ(owner.Close(), 1);
  }
  EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(MyFloatWindowTest, CreateWindowWithARectangleATitleAndWithNeither) {
  MyFloatWindow owner;
  // The rectangle holds edges, so this asks for a window of 300 × 200 at (100, 100).
  const RECT place{100, 100, 400, 300};
  HWND hwnd = owner.Create_Window("Pictures", &place);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(owner.GetHwnd(), hwnd);
  EXPECT_TRUE(owner.HasWindow());
  ExpectRect(WindowRect(hwnd), 100, 100, 400, 300);
  char title[256] = {};
  GetWindowTextA(hwnd, title, sizeof title);
  EXPECT_STREQ(title, "Pictures");
  RECT client{}, expected{};
  EXPECT_EQ(owner.GetClientArea(&client), 1);
  GetClientRect(hwnd, &expected);
  ExpectRect(client, 0, 0, expected.right, expected.bottom);

  owner.Close();
  // Create_Window refuses as long as a window runs, so the test waits for the old one to end
  // before it asks for the next.
  ASSERT_TRUE(WaitUntil([&] { return !owner.HasWindow(); }));
  hwnd = owner.Create_Window();
  ASSERT_NE(hwnd, nullptr);
  // With no arguments the default place and title apply; nothing of the earlier window's rectangle
  // or title may carry over to this one.
  ExpectRect(WindowRect(hwnd), 153, 153, 614, 614);
  GetWindowTextA(hwnd, title, sizeof title);
  EXPECT_STREQ(title, "FloatWindow");

  owner.Close();
  ASSERT_TRUE(WaitUntil([&] { return !owner.HasWindow(); }));
  hwnd = owner.Create_Window(std::string(300, 'T').c_str());
  GetWindowTextA(hwnd, title, sizeof title);
  // The title is cut from 300 to 199 characters. The buffer here holds 256, so the cut cannot come
  // from GetWindowTextA.
  EXPECT_EQ(std::string(title), std::string(199, 'T'));
  EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(MyFloatWindowTest, ASecondWindowIsRefusedWhileTheFirstRuns) {
  MyFloatWindow owner;
  const RECT place{50, 60, 350, 360};
  HWND first = owner.Create_Window("first", &place);
  ASSERT_NE(first, nullptr);
  // The refusal shows in the null result and in exactly one message box; the checks below make
  // sure that the first window keeps its handle and its place.
  EXPECT_EQ(owner.Create_Window("second"), nullptr);
  const auto boxes = RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "MyFloatWindow Class has created a Window before.Cannot Create new Window, else you "
            "close the previous window");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].type, MB_OK);
  EXPECT_EQ(boxes[0].owner, nullptr);
  // The first window stays as it was.
  EXPECT_EQ(owner.GetHwnd(), first);
  EXPECT_TRUE(owner.HasWindow());
  ExpectRect(WindowRect(first), 50, 60, 350, 360);
}

TEST_F(MyFloatWindowTest, AfterTheCloseBoxANewWindowCanBeCreated) {
  MyFloatWindow owner;
  HWND first = owner.Create_Window();
  ASSERT_NE(first, nullptr);
  PostMessageA(first, WM_CLOSE, 0, 0);
  // The owner has to notice the end by itself, since Close is never called here.
  ASSERT_TRUE(WaitUntil([&] { return !owner.HasWindow(); }));
  EXPECT_EQ(owner.GetHwnd(), nullptr);
  HWND second = owner.Create_Window();
  ASSERT_NE(second, nullptr);
  // Checked only after the second window exists: HasWindow can turn false shortly before the old
  // thread ends, and the old window lasts as long as that thread.
  EXPECT_FALSE(IsWindow(first));
  EXPECT_TRUE(owner.HasWindow());
  EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(MyFloatWindowTest, AWindowThatCannotBeCreatedLeavesTheOwnerFreeToTryAgain) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "FloatTestGoneOwner";
  RegisterClassExA(&wc);
  HWND gone = CreateWindowExA(0, "FloatTestGoneOwner", "", WS_POPUP, 0, 0, 10, 10, nullptr,
                              nullptr, nullptr, nullptr);
  // The handle keeps its value but no longer names a window, so it cannot serve as an owner and
  // creation fails.
  DestroyWindow(gone);

  MyFloatWindow owner;
  EXPECT_EQ(owner.Create_Window(nullptr, nullptr, gone), nullptr);
  EXPECT_FALSE(owner.HasWindow());
  auto boxes = RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Can not do CreateWindow in FloatWindow(->base_window) Class");
  // The failed attempt must leave nothing behind that counts as a running window. This call names
  // no owner and succeeds, and the number of boxes stays at one.
  EXPECT_NE(owner.Create_Window(), nullptr);
  EXPECT_EQ(RecordedMessageBoxes().size(), 1u);
}

TEST_F(MyFloatWindowTest, ForwardersReachTheWindow) {
  MyFloatWindow owner;
  ASSERT_NE(owner.Create_Window(), nullptr);
  const BYTE gray = 0x40;
  EXPECT_EQ(owner.DrawPixels(&gray, 1, 1, 1), 1);
  // A result of 1 means that the picture was stored. The loop paints it later on its own thread,
  // so the middle pixel is polled for; the width test keeps ColorAt away from an empty reading.
  EXPECT_TRUE(WaitUntil([&] {
    const Pixels p = OwnerPixels(owner);
    return p.width > 0 && p.ColorAt(p.width / 2, p.height / 2) == RGB(0x40, 0x40, 0x40);
  }));
  // With a window present, a missing buffer gives −1, which a caller can tell from the 0 of an
  // owner without a window.
  EXPECT_EQ(owner.DrawPixels(nullptr, 1, 1, 1), -1);
  EXPECT_EQ(owner.Clear(), 1);
  EXPECT_EQ(owner.Move(30, 40, 200, 150), 1);
  ExpectRect(WindowRect(owner.GetHwnd()), 30, 40, 230, 190);
}

TEST_F(MyFloatWindowTest, AnOwnerThreadWithAnActiveWindowOfItsOwnIsNotHeldUp) {
  // The owner's thread only sleeps while the window starts and only joins while it ends; the
  // new window taking the activation from this thread's window must not wait for it.
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "FloatTestOwnersOwn";
  RegisterClassExA(&wc);
  HWND own = CreateWindowExA(0, "FloatTestOwnersOwn", "own", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                             0, 200, 200, nullptr, nullptr, nullptr, nullptr);
  // The rest depends on this: if the test's thread had no active window, no activation would pass
  // between the two threads and the test would prove nothing.
  ASSERT_EQ(GetActiveWindow(), own);
  {
    MyFloatWindow owner;
    HWND hwnd = owner.Create_Window(nullptr, nullptr, own);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), own);
    // GetActiveWindow reports only on the calling thread, so the foreground window is asked for to
    // see a window of another thread.
    EXPECT_EQ(GetForegroundWindow(), hwnd);
    const BYTE gray = 0x40;
    EXPECT_EQ(owner.DrawPixels(&gray, 1, 1, 1), 1);
  }  // joins the window's thread, which hands the activation back to `own` on its way out
  // The test has not pumped this thread's messages while the owner lived; whatever is waiting is
  // handled here before the active window is asked for.
  platform::testing::PumpMessages();
  EXPECT_EQ(GetActiveWindow(), own);
  DestroyWindow(own);
}

class ShowImageFile : public Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    // The path is the same for every test in one process, so each setup writes the file anew over
    // the last one.
    path_ = MakeTwoColourPng();
  }
  std::string path_;
};

// Checks a 2:1 red-and-blue picture fitted to the full width of `client` and centred.
void ExpectTwoColoursFitted(const Pixels& pixels, const RECT& client) {
  const int w = client.right, h = client.bottom;
  ASSERT_EQ(pixels.width, w);
  ASSERT_EQ(pixels.height, h);
  // The picture takes the full width and half as many rows. A client of 300 × 200 gives 150 rows
  // starting at (200 − 150) ÷ 2 = 25. The edge checks keep two rows away from the border, and the
  // colour checks sit at a quarter and three quarters of the width, far from where red meets blue.
  const int fitted = 100 * w / 200;
  const int top = (h - fitted) / 2;
  EXPECT_EQ(pixels.ColorAt(w / 4, h / 2), kRed);
  EXPECT_EQ(pixels.ColorAt(3 * w / 4, h / 2), kBlue);
  EXPECT_EQ(pixels.ColorAt(w / 4, top + 2), kRed);
  EXPECT_EQ(pixels.ColorAt(w / 4, top - 2), Background());
  EXPECT_EQ(pixels.ColorAt(w / 4, top + fitted + 2), Background());
}

TEST_F(ShowImageFile, AtTheDefaultPlacementTheFileStaysThroughTheRepaints) {
  MyFloatWindow owner;
  EXPECT_EQ(owner.ShowImageFile(path_.c_str()), 0);
  ASSERT_TRUE(owner.HasWindow());
  const HWND hwnd = owner.GetHwnd();
  ExpectRect(WindowRect(hwnd), 153, 153, 614, 614);
  RECT client{};
  GetClientRect(hwnd, &client);
  // Read without a wait, so ShowImageFile must have put the picture on the window before it
  // returns.
  ExpectTwoColoursFitted(OwnerPixels(owner), client);

  // Whatever is drawn over the window, the loop paints the recorded file back.
  HDC dc = GetDC(hwnd);
  HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
  FillRect(dc, &client, green);
  ReleaseDC(hwnd, dc);
  DeleteObject(green);
  // Column 10 at half height lies in the red half, so it stays green until the loop has repainted.
  EXPECT_TRUE(WaitUntil([&] { return OwnerPixels(owner).ColorAt(10, client.bottom / 2) == kRed; }));
  ExpectTwoColoursFitted(OwnerPixels(owner), client);
  EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(ShowImageFile, WithASizeTheWindowIsMovedFirstAndAShownWindowIsReplaced) {
  MyFloatWindow owner;
  HWND first = owner.Create_Window();
  ASSERT_NE(first, nullptr);
  // Unlike Create_Window, this call does not refuse while a window runs: it ends that one and
  // opens another, without a message. The last four numbers are position and size, which gives the
  // edges 350 and 260.
  EXPECT_EQ(owner.ShowImageFile(path_.c_str(), 50, 60, 300, 200), 0);
  ASSERT_TRUE(owner.HasWindow());
  const HWND hwnd = owner.GetHwnd();
  EXPECT_NE(hwnd, first);
  EXPECT_FALSE(IsWindow(first));
  ExpectRect(WindowRect(hwnd), 50, 60, 350, 260);
  RECT client{};
  GetClientRect(hwnd, &client);
  // The condition never holds, so this is a plain pause of 50 ms and its result is ignored.
  WaitUntil([] { return false; }, 50);  // a few repaints
  ExpectTwoColoursFitted(OwnerPixels(owner), client);
  EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(ShowImageFile, AnUnreadableFileLeavesAnEmptyWindow) {
  MyFloatWindow owner;
  owner.ShowImageFile("/nonexistent/picture.png");
  ASSERT_TRUE(owner.HasWindow());
  // The return value is not checked for this file; what counts is that a window exists and that
  // its middle still shows the background.
  const Pixels pixels = OwnerPixels(owner);
  EXPECT_EQ(pixels.ColorAt(pixels.width / 2, pixels.height / 2), Background());
}

TEST_F(ShowImageFile, FifosSocketsAndDevicesLeaveAnEmptyWindowWithoutBeingOpened) {
  const vellumark::testsupport::SpecialFiles special;
  // Set up before the first file is shown, so that it covers every call in the loop.
  vellumark::testsupport::FifoReaderWatch watch(special.fifo());
  MyFloatWindow owner;
  // One owner serves all the files, so each turn after the first also replaces the window of the
  // turn before.
  for (const auto& file : special.all()) {
    EXPECT_EQ(owner.ShowImageFile(file.path.c_str()), 0) << file.what;
    ASSERT_TRUE(owner.HasWindow()) << file.what;
    const Pixels pixels = OwnerPixels(owner);
    EXPECT_EQ(pixels.ColorAt(pixels.width / 2, pixels.height / 2), Background()) << file.what;
  }
  EXPECT_EQ(watch.readers_seen(), 0) << "the FIFO was opened for reading";
  EXPECT_TRUE(RecordedMessageBoxes().empty());
}

}  // namespace
