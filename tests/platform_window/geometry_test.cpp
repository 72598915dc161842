// Rectangles and coordinates: frames of top-level windows by style, children without frames,
// mirrored (right-to-left) client coordinates, moving and sizing with their messages.
#include <gtest/gtest.h>

#include "platform/testing/testing.h"
#include "window_test_support.h"

namespace {

using namespace window_test;

// Checks where windows and their client areas land, comparing GetWindowRect, GetClientRect and the
// coordinate conversions with numbers worked out by hand from fixed frame extents. The fixture
// calls Reset before a test creates its windows through the shared helpers. Frames are checked
// first, then children, mirrored layout, moving and sizing, default placement and maximizing. The
// moving test clears the shared message log before the actions whose messages it reads, because
// creating windows can leave entries there too.
class Geometry : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
};

TEST_F(Geometry, WindowRectangleIsTheClientGrownByTheFrame) {
  struct Case {
    const char* name;
    DWORD style;
    DWORD ex_style;
    RECT frame;  // left, top, right, bottom extents
  };
  // Headless extents: a 4-pixel border and a 22-pixel caption; overlapped windows always get a
  // caption, pop-ups only what their style asks for.
  const Case cases[] = {
      {"overlapped window", WS_OVERLAPPEDWINDOW, 0, {4, 26, 4, 4}},
      {"dialog frame, system menu", WS_DLGFRAME | WS_SYSMENU, 0, {4, 26, 4, 4}},
      {"pop-up with caption", WS_POPUP | WS_CAPTION, 0, {4, 26, 4, 4}},
      {"pop-up, sizing border", WS_POPUP | WS_THICKFRAME, 0, {4, 4, 4, 4}},
      {"pop-up, modal frame", WS_POPUP, WS_EX_DLGMODALFRAME, {4, 4, 4, 4}},
      {"pop-up, thin border", WS_POPUP | WS_BORDER, 0, {1, 1, 1, 1}},
      {"bare pop-up", WS_POPUP, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // The rectangle asked for is the outer one, 300 by 300, so the frame is taken from the client
    // area and never added outside.
    ScopedWindow w(MakeTopLevel({100, 50, 400, 350}, c.style, c.ex_style));
    RECT window, client;
    ASSERT_TRUE(GetWindowRect(w, &window)) << c.name;
    ASSERT_TRUE(GetClientRect(w, &client)) << c.name;
    EXPECT_EQ(window.left, 100) << c.name;
    EXPECT_EQ(window.top, 50) << c.name;
    EXPECT_EQ(window.right, 400) << c.name;
    EXPECT_EQ(window.bottom, 350) << c.name;
    EXPECT_EQ(client.left, 0) << c.name;
    // For the overlapped window the client is 300 - 4 - 4 = 292 wide and 300 - 26 - 4 = 270 high;
    // the bare pop-up keeps all 300.
    EXPECT_EQ(client.right, 300 - c.frame.left - c.frame.right) << c.name;
    EXPECT_EQ(client.bottom, 300 - c.frame.top - c.frame.bottom) << c.name;
    // The client size proves only the sums left + right and top + bottom. Mapping the client
    // origin to the screen checks the left and top extents alone: (104, 76) for the overlapped
    // window.
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    EXPECT_EQ(origin.x, 100 + c.frame.left) << c.name;
    EXPECT_EQ(origin.y, 50 + c.frame.top) << c.name;
  }
}

TEST_F(Geometry, ChildrenHaveNoFrameAndSitInTheParentsClientArea) {
  ScopedWindow top(MakeTopLevel({100, 50, 400, 350}));
  // WS_BORDER is asked for on purpose: the child must still have a client area as large as its
  // window, 50 by 30.
  HWND child = MakeChild(top, {10, 20, 60, 50}, 1, WS_CHILD | WS_VISIBLE | WS_BORDER);
  RECT window, client;
  GetWindowRect(child, &window);
  GetClientRect(child, &client);
  // The parent's corner, its frame and the child's offset add up: 100 + 4 + 10 = 114 across and 50
  // + 26 + 20 = 96 down.
  EXPECT_EQ(window.left, 100 + 4 + 10);
  EXPECT_EQ(window.top, 50 + 26 + 20);
  EXPECT_EQ(window.right - window.left, 50);
  EXPECT_EQ(client.right, 50);
  EXPECT_EQ(client.bottom, 30);
  POINT p{window.left + 3, window.top + 4};
  ScreenToClient(child, &p);
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 4);
  POINT q{5, 5};
  // The return value packs the shift that was applied, x in the low word and y in the high word.
  // The child sits at (10, 20), so (5, 5) becomes (15, 25).
  EXPECT_EQ(MapWindowPoints(child, top, &q, 1), MAKELONG(10, 20));
  EXPECT_EQ(q.x, 15);
  EXPECT_EQ(q.y, 25);
}

TEST_F(Geometry, MirroredWindowsCountXFromTheRight) {
  ScopedWindow top(MakeTopLevel({100, 100, 500, 400}, WS_POPUP | WS_VISIBLE, WS_EX_LAYOUTRTL));
  // Client area on screen: 100..500. A mirrored window's client x = right edge − screen x.
  struct Case {
    POINT screen;
    POINT client;
  };
  // Only x is mirrored; y is still screen y minus 100. The last case lies outside the window: 500
  // - 600 = -100 and 90 - 100 = -10, so conversion must not clamp.
  const Case cases[] = {{{500, 100}, {0, 0}}, {{400, 150}, {100, 50}}, {{100, 399}, {400, 299}},
                        {{600, 90}, {-100, -10}}};
  for (const Case& c : cases) {
    POINT p = c.screen;
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, c.client.x);
    EXPECT_EQ(p.y, c.client.y);
    ClientToScreen(top, &p);
    EXPECT_EQ(p.x, c.screen.x);
    EXPECT_EQ(p.y, c.screen.y);
  }
  // A rectangle converted corner by corner comes out with left > right: the framework's
  // rectangle form swaps them afterwards. MapWindowPoints with two points swaps itself.
  RECT screen{150, 120, 250, 220};
  POINT corners[2] = {{screen.left, screen.top}, {screen.right, screen.bottom}};
  ScreenToClient(top, &corners[0]);
  ScreenToClient(top, &corners[1]);
  // 500 - 150 = 350 for the left corner and 500 - 250 = 250 for the right one, so the order is
  // reversed.
  EXPECT_EQ(corners[0].x, 350);
  EXPECT_EQ(corners[1].x, 250);
  POINT mapped[2] = {{screen.left, screen.top}, {screen.right, screen.bottom}};
  // With exactly two points MapWindowPoints treats them as a rectangle and keeps left below right
  // in a mirrored window. The y values, 120 - 100 and 220 - 100, are not swapped.
  MapWindowPoints(nullptr, top, mapped, 2);
  EXPECT_EQ(mapped[0].x, 250);
  EXPECT_EQ(mapped[1].x, 350);
  EXPECT_EQ(mapped[0].y, 20);
  EXPECT_EQ(mapped[1].y, 120);

  // Children inherit the layout and are placed from the parent's right edge.
  HWND child = MakeChild(top, {10, 20, 60, 50}, 1);
  EXPECT_TRUE(GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
  RECT r;
  GetWindowRect(child, &r);
  // The child's client range 10..60 is measured from screen x 500, so its far edge, 60, gives the
  // screen left (440) and its near edge, 10, the screen right (490).
  EXPECT_EQ(r.left, 500 - 60);
  EXPECT_EQ(r.right, 500 - 10);
  EXPECT_EQ(r.top, 120);
}

TEST_F(Geometry, MovingAndSizingSendTheirMessagesAndKeepWhatIsAskedToStay) {
  ScopedWindow top(MakeTopLevel({100, 100, 400, 300}));
  HWND child = MakeChild(top, {10, 10, 60, 40}, 1);
  Log().Clear();
  // SWP_NOMOVE makes the 0, 0 position meaningless; the child has to stay at (10, 10).
  SetWindowPos(child, HWND_TOP, 0, 0, 80, 70, SWP_NOMOVE);
  RECT r;
  GetWindowRect(child, &r);
  // GetWindowRect answers in screen coordinates, so the corner is taken back to the parent's
  // client area before it is compared with the place given at creation.
  POINT tl{r.left, r.top};
  ScreenToClient(top, &tl);
  EXPECT_EQ(tl.x, 10);
  EXPECT_EQ(tl.y, 10);
  EXPECT_EQ(r.right - r.left, 80);
  EXPECT_EQ(r.bottom - r.top, 70);
  // WM_MOVE is in the filter to prove its absence: the position did not change. WM_SIZE must
  // follow WM_WINDOWPOSCHANGED.
  EXPECT_EQ(Log().Sequence({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE}));
  // WM_SIZE carries the client size, which for a frameless child equals the window size just set.
  EXPECT_EQ(Log().Of(child, WM_SIZE).back().lparam, MAKELPARAM(80, 70));

  Log().Clear();
  MoveWindow(child, 30, 35, 80, 70, TRUE);
  // The size is again 80 by 70, so only the move may be reported, with the new place in the
  // parent's client coordinates.
  EXPECT_EQ(Log().Sequence({WM_SIZE, WM_MOVE}), (std::vector<UINT>{WM_MOVE}));
  EXPECT_EQ(Log().Of(child, WM_MOVE).back().lparam, MAKELPARAM(30, 35));

  // The frame window of the dialog layout: resized keeping its place, then moved keeping its
  // size (size arguments -1).
  SetWindowPos(top, HWND_TOP, 0, 0, 921, 637, SWP_NOMOVE);
  // Under SWP_NOSIZE the -1 arguments must be ignored; taken as a size they would destroy the 921
  // by 637 set just before.
  SetWindowPos(top, HWND_TOP, 40, 23, -1, -1, SWP_NOSIZE);
  GetWindowRect(top, &r);
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.top, 23);
  EXPECT_EQ(r.right - r.left, 921);
  EXPECT_EQ(r.bottom - r.top, 637);
  RECT client;
  GetClientRect(top, &client);
  EXPECT_EQ(platform::testing::ReadWindowPixels(top).width, client.right)
      << "the surface follows the client size";
}

TEST_F(Geometry, DefaultPlacesAndScreenMetrics) {
  // Starts a screen of another size than the 1024 pixels wide one the maximize test relies on, so
  // the metrics must come from the configured screen.
  platform::testing::StartHeadless(800, 600);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
  ScopedWindow w(CreateWindowExA(0, "Recorder", "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                 nullptr, nullptr));
  RECT r;
  GetWindowRect(w, &r);
  // The chosen place is left open; the window only needs some width and must end inside the 800 by
  // 600 screen.
  EXPECT_GT(r.right - r.left, 0);
  EXPECT_LE(r.right, 800);
  EXPECT_LE(r.bottom, 600);
  ScopedWindow popup(CreateWindowExA(0, "Recorder", "", WS_POPUP, CW_USEDEFAULT, 0,
                                     CW_USEDEFAULT, 0, nullptr, nullptr, nullptr, nullptr));
  GetWindowRect(popup, &r);
  EXPECT_EQ(r.right - r.left, 0) << "pop-ups get no default size";
}

TEST_F(Geometry, MaximizeFillsTheScreenAndRestoreComesBack) {
  ScopedWindow w(MakeTopLevel({10, 20, 210, 220}, WS_OVERLAPPEDWINDOW));
  ShowWindow(w, SW_SHOWMAXIMIZED);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.right - r.left, 1024);
  // Showing the window may log more than one WM_SIZE, so only the latest is looked at.
  EXPECT_EQ(Log().Of(w, WM_SIZE).back().wparam, SIZE_MAXIMIZED);
  ShowWindow(w, SW_RESTORE);
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 10);
  // Left 10 and right 210 together show that the width of 200 came back as well as the position.
  EXPECT_EQ(r.right, 210);
}

}  // namespace
