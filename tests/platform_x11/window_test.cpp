// Top-level windows of the layer as real X windows: what they show and where, their titles,
// how they follow the layer's moves, hiding and destruction, exposure, the close protocol and
// the screen size.
#include <gtest/gtest.h>

#include "tests/platform_x11/x11_test_support.h"

namespace vellumark::x11test {
namespace {

using WindowTest = X11Test;

TEST_F(WindowTest, ShowsItsPixelsAtItsPlaceWithItsTitle) {
  const Look look{RGB(200, 30, 40), {30, 40, 50, 50}, RGB(10, 20, 250)};
  const std::string title = "Pixels \xE2\x80\x93 \xC3\xBC" "ber";  // "Pixels – über"
  HWND hwnd = Keep(MakeWindow(title.c_str(), WS_POPUP | WS_CAPTION | WS_THICKFRAME,
                              {100, 120, 340, 280}, &look));
  ASSERT_NE(hwnd, nullptr);
  ShowWindow(hwnd, SW_SHOW);
  const XWindowId xid = WaitUntilShown(probe_, hwnd, title, look);
  ASSERT_NE(xid, 0u) << "no X window titled " << title;
  const RECT client = ClientOnScreen(hwnd);
  EXPECT_EQ(FirstDifference(probe_, client, look), "");

  // The X window is the client area, where the layer has it.
  const auto geometry = probe_.GeometryOf(xid);
  ASSERT_TRUE(geometry);
  EXPECT_EQ(geometry->rect.left, client.left);
  EXPECT_EQ(geometry->rect.top, client.top);
  EXPECT_EQ(geometry->rect.right, client.right);
  EXPECT_EQ(geometry->rect.bottom, client.bottom);
  EXPECT_EQ(probe_.NetWmName(xid), title);
  EXPECT_EQ(probe_.WmName(xid), title);
  // Just outside the window the screen is not the window's colour.
  const auto outside = probe_.ScreenPixels({client.left - 1, client.top - 1, client.left, client.top});
  ASSERT_EQ(outside.size(), 1u);
  EXPECT_NE(outside[0], look.fill);
}

TEST_F(WindowTest, FollowsMovesResizesTitlesHidingAndDestruction) {
  Look look{RGB(20, 160, 60), {}, 0};
  HWND hwnd = Keep(MakeWindow("Follower", WS_POPUP | WS_CAPTION | WS_THICKFRAME,
                              {50, 60, 250, 160}, &look));
  ASSERT_NE(hwnd, nullptr);
  ShowWindow(hwnd, SW_SHOW);
  const XWindowId xid = WaitUntilShown(probe_, hwnd, "Follower", look);
  ASSERT_NE(xid, 0u);

  // Moved and resized by the program: the X window follows and shows the repainted pixels.
  look.mark_rect = {250, 100, 260, 110};
  look.mark = RGB(250, 250, 0);
  SetWindowPos(hwnd, nullptr, 400, 300, 300, 150, SWP_NOZORDER);
  const RECT moved = ClientOnScreen(hwnd);
  EXPECT_TRUE(PumpUntil([&] {
    auto g = probe_.GeometryOf(xid);
    return g && g->rect.left == moved.left && g->rect.top == moved.top &&
           g->rect.right == moved.right && g->rect.bottom == moved.bottom &&
           FirstDifference(probe_, moved, look).empty();
  })) << FirstDifference(probe_, moved, look);

  SetWindowTextA(hwnd, "Follower renamed \xC3\xA9");
  EXPECT_TRUE(PumpUntil([&] { return probe_.NetWmName(xid) == "Follower renamed \xC3\xA9"; }));
  EXPECT_EQ(probe_.WmName(xid), "Follower renamed \xC3\xA9");

  ShowWindow(hwnd, SW_HIDE);
  EXPECT_TRUE(PumpUntil([&] {
    auto g = probe_.GeometryOf(xid);
    return g && !g->viewable;
  }));
  ShowWindow(hwnd, SW_SHOW);
  EXPECT_TRUE(PumpUntil([&] { return FirstDifference(probe_, moved, look).empty(); }));

  DestroyWindow(hwnd);
  EXPECT_TRUE(PumpUntil([&] { return !probe_.GeometryOf(xid); }));
}

// Another client may destroy one of the program's X windows (a buggy or hostile tool, a window
// manager gone wrong): whatever the program then does with that window, the errors the server
// answers with end nothing, and its other windows go on working.
TEST_F(WindowTest, WindowDestroyedByAnotherClientEndsNothing) {
  Look look{RGB(200, 40, 40), {}, 0};
  HWND victim = Keep(MakeWindow("Victim", WS_POPUP | WS_CAPTION, {40, 40, 200, 140}, &look));
  HWND other = Keep(MakeWindow("Bystander", WS_POPUP | WS_CAPTION, {300, 40, 460, 140}, &look));
  ShowWindow(victim, SW_SHOW);
  ShowWindow(other, SW_SHOW);
  const XWindowId victim_xid = WaitUntilShown(probe_, victim, "Victim", look);
  const XWindowId other_xid = WaitUntilShown(probe_, other, "Bystander", look);
  ASSERT_NE(victim_xid, 0u);
  ASSERT_NE(other_xid, 0u);

  probe_.DestroyWindow(victim_xid);
  PumpUntil([] { return false; }, 100);
  SetWindowPos(victim, nullptr, 60, 60, 180, 120, SWP_NOZORDER);
  SetWindowTextA(victim, "Victim renamed");
  InvalidateRect(victim, nullptr, TRUE);
  ShowWindow(victim, SW_HIDE);
  ShowWindow(victim, SW_SHOW);
  PumpUntil([] { return false; }, 200);
  DestroyWindow(victim);

  SetWindowPos(other, nullptr, 320, 200, 160, 100, SWP_NOZORDER);
  const RECT moved = ClientOnScreen(other);
  EXPECT_TRUE(PumpUntil([&] {
    const auto g = probe_.GeometryOf(other_xid);
    return g && EqualRect(&g->rect, &moved) && FirstDifference(probe_, moved, look).empty();
  }));
}

TEST_F(WindowTest, UncoveredPartIsShownAgainAndRepainted) {
  const Look look{RGB(90, 90, 220), {5, 5, 25, 25}, RGB(255, 128, 0)};
  HWND hwnd = Keep(MakeWindow("Exposed", WS_POPUP | WS_CAPTION, {600, 100, 800, 250}, &look));
  ShowWindow(hwnd, SW_SHOW);
  ASSERT_NE(WaitUntilShown(probe_, hwnd, "Exposed", look), 0u);
  const RECT client = ClientOnScreen(hwnd);

  const RECT covered{client.left - 10, client.top - 10, client.left + 60, client.top + 40};
  const XWindowId cover = probe_.Cover(covered, RGB(0, 0, 0));
  ASSERT_TRUE(PumpUntil([&] { return !FirstDifference(probe_, client, look).empty(); }));
  PumpUntil([] { return false; }, 100);
  ForgetMessages();
  probe_.Uncover(cover);
  EXPECT_TRUE(PumpUntil([&] { return FirstDifference(probe_, client, look).empty(); }))
      << FirstDifference(probe_, client, look);
  // The window was asked to repaint what had been covered.
  EXPECT_TRUE(PumpUntil([&] { return !SeenMessages(WM_PAINT).empty(); }));
}

TEST_F(WindowTest, DeleteWindowRequestArrivesAsCloseUnlessDisabled) {
  const Look look{RGB(240, 240, 240), {}, 0};
  HWND open = Keep(MakeWindow("Closable", WS_POPUP | WS_CAPTION, {100, 500, 300, 600}, &look));
  HWND disabled = Keep(MakeWindow("Disabled", WS_POPUP | WS_CAPTION, {400, 500, 600, 600}, &look));
  ShowWindow(open, SW_SHOW);
  ShowWindow(disabled, SW_SHOW);
  const XWindowId open_xid = WaitUntilShown(probe_, open, "Closable", look);
  const XWindowId disabled_xid = WaitUntilShown(probe_, disabled, "Disabled", look);
  ASSERT_NE(open_xid, 0u);
  ASSERT_NE(disabled_xid, 0u);
  EnableWindow(disabled, FALSE);

  // The backend handles X events in order: once the second request has arrived, the first
  // one has been dealt with.
  probe_.SendDeleteWindow(disabled_xid);
  probe_.SendDeleteWindow(open_xid);
  ASSERT_TRUE(PumpUntil([&] { return !SeenMessages(WM_CLOSE).empty(); }));
  PumpUntil([] { return false; }, 50);
  const auto closes = SeenMessages(WM_CLOSE);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0].hwnd, open);
  EXPECT_EQ(closes[0].thread, GetCurrentThreadId());
}

TEST_F(WindowTest, SystemMetricsReportTheRealScreen) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), probe_.ScreenWidth());
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), probe_.ScreenHeight());
}

}  // namespace
}  // namespace vellumark::x11test
