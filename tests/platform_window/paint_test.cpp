// Update regions and WM_PAINT: what invalidates, what validates, erasing with the class brush,
// the polling loop's reliance on a WM_PAINT that keeps coming, and drawing clipped to a child.
#include <gtest/gtest.h>

#include "platform/testing/testing.h"
#include "window_test_support.h"

namespace {

using namespace window_test;
using platform::testing::ReadWindowPixels;

// Checks how the update region grows and shrinks and how it drives WM_PAINT, by reading the
// message log, GetUpdateRect and the pixels of the window surface. A WM_PAINT is not stored like a
// posted message; it is produced on retrieval for as long as something is invalid. Most setups
// therefore pump first, so that the paint caused by creation is done and only the test's own
// invalidation is left. NeverValidate turns that around and keeps the region alive. White is the
// untouched background in the pixel checks, and black marks what a test drew.
constexpr std::uint32_t kWhite = 0x00FFFFFF;

class Paint : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
};

// Leaves every WM_PAINT unvalidated, as the floating window's procedure does.
void NeverValidate() {
  SetHandler([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Answering without BeginPaint or ValidateRect leaves the update region as it was, so the next
    // retrieval finds a WM_PAINT again.
    if (message == WM_PAINT) return 0;
    return std::nullopt;
  });
}

TEST_F(Paint, AWindowThatNeverValidatesKeepsGettingWmPaint) {
  NeverValidate();
  ScopedWindow w(MakeTopLevel({0, 0, 200, 100}));
  MSG msg;
  for (int pass = 0; pass < 5; ++pass) {
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << pass;
    if (msg.message != WM_PAINT) {  // the creation left other messages first
      DispatchMessageA(&msg);
      continue;
    }
    // The polling loop's second look: a WM_PAINT-only peek that does not remove.
    MSG peek;
    // PM_REMOVE did not use up the paint: only validation clears the region, so this second peek
    // must find it again even before the dispatch.
    EXPECT_TRUE(PeekMessageA(&peek, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    EXPECT_EQ(peek.hwnd, w.get());
    DispatchMessageA(&msg);
  }
  // Five passes with room for one other message in front leave at least four paints.
  EXPECT_GE(Log().Of(w, WM_PAINT).size(), 4u);
  // Validating ends it.
  ValidateRect(w, nullptr);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(Paint, PaintAndTimerWaitUntilNothingElseIsQueued) {
  ScopedWindow w(MakeTopLevel({0, 0, 200, 100}));
  platform::testing::PumpMessages();
  SetTimer(w, 7, 10, nullptr);
  // The 10 ms timer is due well before the two messages are posted, so its last place comes from
  // priority and not from timing.
  Sleep(30);
  InvalidateRect(w, nullptr, FALSE);
  PostMessageA(w, WM_USER + 1, 0, 0);
  PostMessageA(w, WM_USER + 2, 0, 0);
  std::vector<UINT> order;
  MSG msg;
  // The limit of four stops the loop even if the timer becomes due again meanwhile.
  while (order.size() < 4 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    order.push_back(msg.message);
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_PAINT, WM_TIMER}));
  KillTimer(w, 7);
}

TEST_F(Paint, PostedWmPaintIsAnOrdinaryMessage) {
  ScopedWindow w(MakeTopLevel({0, 0, 200, 100}));
  platform::testing::PumpMessages();
  MSG msg;
  // Makes sure nothing is invalid, so the WM_PAINT found below can only be the posted one.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  PostMessageA(w, WM_PAINT, 0, 0);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
  DispatchMessageA(&msg);  // the default handling validates an empty region: no harm
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "a posted WM_PAINT comes once";
}

TEST_F(Paint, ShowUpdateThenGetUpdateRectWithEraseGivesTheWholeClientArea) {
  // The floating window's start: class brush COLOR_SCROLLBAR + 1, shown, updated, and its client
  // rectangle read through GetUpdateRect with erase.
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = RecordingProc;
  // A class brush may be a system colour index plus one. The one is needed because COLOR_SCROLLBAR
  // is 0 and would otherwise read as no brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_SCROLLBAR + 1);
  wc.lpszClassName = "ScrollbarColoured";
  RegisterClassExA(&wc);
  // The region has to survive the paint sent by UpdateWindow, or GetUpdateRect would find nothing
  // to report.
  NeverValidate();
  ScopedWindow w(CreateWindowExA(0, "ScrollbarColoured", "float", WS_DLGFRAME | WS_SYSMENU, 153,
                                 153, 461, 461, nullptr, nullptr, nullptr, nullptr));
  ShowWindow(w, SW_SHOWNORMAL);
  UpdateWindow(w);
  EXPECT_EQ(Log().Of(w, WM_PAINT).size(), 1u) << "UpdateWindow sends WM_PAINT at once";
  RECT update{};
  // TRUE asks for any erase still owed, while the region itself stays invalid.
  EXPECT_TRUE(GetUpdateRect(w, &update, TRUE));
  RECT client;
  GetClientRect(w, &client);
  EXPECT_EQ(update.left, 0);
  EXPECT_EQ(update.right, client.right);
  EXPECT_EQ(update.bottom, client.bottom);
  // One erase in all, counted from creation through show, update and this query.
  EXPECT_EQ(Log().Of(w, WM_ERASEBKGND).size(), 1u);
  const auto pixels = ReadWindowPixels(w);
  // Opposite corners carry the brush colour, so the erase covered the full client area and not
  // just part of it.
  EXPECT_EQ(pixels.ColorAt(0, 0), GetSysColor(COLOR_SCROLLBAR));
  EXPECT_EQ(pixels.ColorAt(pixels.width - 1, pixels.height - 1), GetSysColor(COLOR_SCROLLBAR));
  // The erase is done: asking again erases nothing more.
  GetUpdateRect(w, &update, TRUE);
  EXPECT_EQ(Log().Of(w, WM_ERASEBKGND).size(), 1u);
  // The window has to go first: a class cannot be unregistered while a window of it exists.
  DestroyWindow(w);
  UnregisterClassA("ScrollbarColoured", nullptr);
}

TEST_F(Paint, BeginPaintValidatesAndClipsToTheUpdateRectangle) {
  ScopedWindow w(MakeTopLevel({0, 0, 100, 100}, WS_POPUP | WS_VISIBLE));
  platform::testing::PumpMessages();
  const RECT part{10, 10, 30, 20};
  InvalidateRect(w, &part, FALSE);
  RECT update;
  GetUpdateRect(w, &update, FALSE);
  EXPECT_EQ(update.left, 10);
  EXPECT_EQ(update.bottom, 20);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(w, &ps);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(ps.rcPaint.right, 30);
  // The invalidation asked for no erase, so none is left to the painter.
  EXPECT_FALSE(ps.fErase);
  const RECT all{0, 0, 100, 100};
  // The fill covers the full window on purpose; the context from BeginPaint has to cut it to the
  // update rectangle.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EndPaint(w, &ps);
  // BeginPaint already emptied the region. With a null rectangle the call only answers whether
  // anything is invalid.
  EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
  const auto pixels = ReadWindowPixels(w);
  EXPECT_EQ(pixels.At(10, 10), 0u);
  // Right and bottom are exclusive: for 10..30 by 10..20 the last drawn pixel is (29, 19), and x =
  // 30 stays white.
  EXPECT_EQ(pixels.At(29, 19), 0u);
  EXPECT_EQ(pixels.At(30, 19), kWhite) << "outside the update rectangle nothing is drawn";
  EXPECT_EQ(pixels.At(9, 10), kWhite);
}

TEST_F(Paint, ValidateRectTakesAwayWhatItCovers) {
  ScopedWindow w(MakeTopLevel({0, 0, 100, 100}, WS_POPUP | WS_VISIBLE));
  platform::testing::PumpMessages();
  struct Case {
    RECT invalid;
    RECT valid;
    RECT left;  // what stays
  };
  // GetUpdateRect reports the bounding box of what remains. Validating x from 40 on leaves 10..40.
  // Cutting 20..30 out of the middle leaves a ring whose box is still 10..50.
  const Case cases[] = {
      {{10, 10, 50, 50}, {0, 0, 100, 100}, {0, 0, 0, 0}},
      {{10, 10, 50, 50}, {0, 0, 100, 30}, {10, 30, 50, 50}},
      {{10, 10, 50, 50}, {40, 0, 100, 100}, {10, 10, 40, 50}},
      {{10, 10, 50, 50}, {20, 20, 30, 30}, {10, 10, 50, 50}},  // a hole: the region stays
  };
  for (const Case& c : cases) {
    InvalidateRect(w, &c.invalid, FALSE);
    ValidateRect(w, &c.valid);
    RECT u{};
    GetUpdateRect(w, &u, FALSE);
    EXPECT_EQ(u.left, c.left.left);
    EXPECT_EQ(u.top, c.left.top);
    EXPECT_EQ(u.right, c.left.right);
    EXPECT_EQ(u.bottom, c.left.bottom);
    // Empties the region, including the ring of the last case, so that cases cannot add up.
    ValidateRect(w, nullptr);
  }
}

TEST_F(Paint, ParentsPaintBeforeChildrenAndInvalidatingTheParentRepaintsChildren) {
  ScopedWindow top(MakeTopLevel({0, 0, 200, 200}, WS_POPUP | WS_VISIBLE));
  HWND child = MakeChild(top, {10, 10, 60, 60}, 1);
  // Created without WS_VISIBLE, so it must stay out of the painting although the invalidated
  // parent surrounds it.
  HWND hidden = MakeChild(top, {100, 100, 150, 150}, 2, WS_CHILD);
  platform::testing::PumpMessages();
  Log().Clear();
  InvalidateRect(top, nullptr, TRUE);
  platform::testing::PumpMessages();
  std::vector<HWND> painted;
  for (const auto& e : Log().Of(WM_PAINT)) painted.push_back(e.hwnd);
  // The order matters: a parent painting after its child could draw over it.
  EXPECT_EQ(painted, (std::vector<HWND>{top.get(), child}));
  EXPECT_TRUE(Log().Of(hidden, WM_PAINT).empty()) << "hidden windows are not painted";
}

TEST_F(Paint, AChildsDrawingIsClippedToTheChild) {
  ScopedWindow top(MakeTopLevel({0, 0, 100, 100}, WS_POPUP | WS_VISIBLE));
  HWND outer = MakeChild(top, {20, 20, 80, 80}, 1);
  // In the top window's coordinates it starts at 20 + 50 = 70 and would run to 120, but `outer`
  // ends at 80.
  HWND inner = MakeChild(outer, {50, 50, 100, 100}, 2);  // sticks out of `outer`
  HWND hidden = MakeChild(top, {0, 0, 10, 10}, 3, WS_CHILD);
  platform::testing::PumpMessages();
  HDC dc = GetDC(inner);
  const RECT huge{-50, -50, 500, 500};
  FillRect(dc, &huge, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(inner, dc);
  // Drawing into a hidden child must leave no trace, so 0..10 in the corner is expected to stay
  // white.
  dc = GetDC(hidden);
  FillRect(dc, &huge, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(hidden, dc);

  const auto pixels = ReadWindowPixels(top);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      // Only the part of `inner` inside `outer`: 70..80 on both axes.
      const bool inside = x >= 70 && x < 80 && y >= 70 && y < 80;
      // ASSERT stops at the first wrong pixel, where EXPECT could report up to 10,000 of them.
      ASSERT_EQ(pixels.At(x, y), inside ? 0u : kWhite) << x << "," << y;
    }
  }
  const auto child_pixels = ReadWindowPixels(inner);
  // The child is 50 wide but starts at 70 on a surface 100 wide, which leaves 30. The crop is to
  // the surface, not to `outer`, which would leave 10.
  EXPECT_EQ(child_pixels.width, 30) << "a child's pixels are cropped to the surface";
  EXPECT_EQ(WindowFromDC(dc), nullptr) << "a released context names no window";
  HDC again = GetDC(inner);
  EXPECT_EQ(WindowFromDC(again), inner);
  ReleaseDC(inner, again);
}

TEST_F(Paint, HidingAChildRepaintsWhatItCovered) {
  ScopedWindow top(MakeTopLevel({0, 0, 100, 100}, WS_POPUP | WS_VISIBLE));
  HWND child = MakeChild(top, {20, 20, 40, 40}, 1);
  platform::testing::PumpMessages();
  Log().Clear();
  ShowWindow(child, SW_HIDE);
  RECT u{};
  // Asked without pumping: hiding the child invalidates the parent at once, and only where the
  // child was, 20..40.
  EXPECT_TRUE(GetUpdateRect(top, &u, FALSE));
  EXPECT_EQ(u.left, 20);
  EXPECT_EQ(u.right, 40);
  EXPECT_FALSE(IsWindowVisible(child));
  ASSERT_EQ(Log().Of(child, WM_SHOWWINDOW).size(), 1u);
  // WM_SHOWWINDOW tells in wparam whether the window is being shown; FALSE means it is being
  // hidden.
  EXPECT_EQ(Log().Of(child, WM_SHOWWINDOW)[0].wparam, static_cast<WPARAM>(FALSE));
}

}  // namespace
