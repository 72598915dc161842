// When backgrounds are erased: what the window system exposes (showing, sizing, moving,
// uncovering) is erased at once, so a WM_PAINT handler that draws through GetDC before handing
// the message to DefWindowProcA keeps its drawing; an application's InvalidateRect with erase
// still defers WM_ERASEBKGND to BeginPaint.
#include <gtest/gtest.h>

#include <functional>

#include "platform/testing/testing.h"
#include "platform/window/window_query.h"
#include "window_test_support.h"

namespace {

using namespace window_test;
using platform::testing::ReadWindowPixels;

constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr RECT kMark{10, 10, 30, 30};

class Erase : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
};

// The main window's way of painting: draw through a client-area context first, then let the
// default procedure do BeginPaint and EndPaint.
void DrawThroughGetDcThenDefault() {
  SetHandler([](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_PAINT) return std::nullopt;
    HDC dc = GetDC(hwnd);
    FillRect(dc, &kMark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(hwnd, dc);
    return DefWindowProcA(hwnd, message, 0, 0);
  });
}

bool MarkIsDrawn(HWND hwnd) {
  const auto pixels = ReadWindowPixels(hwnd);
  return pixels.At(15, 15) == 0u && pixels.At(29, 29) == 0u && pixels.At(40, 40) == kWhite;
}

TEST_F(Erase, DrawingThroughGetDcBeforeTheDefaultPaintStays) {
  struct Case {
    const char* what;
    bool shown_first;
    bool erases;  // a WM_ERASEBKGND comes with it
    std::function<void(HWND)> act;
  };
  const Case cases[] = {
      {"first show", false, true, [](HWND w) { ShowWindow(w, SW_SHOWNORMAL); }},
      {"grown with SetWindowPos", true, true,
       [](HWND w) { SetWindowPos(w, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER); }},
      {"shrunk with MoveWindow", true, true, [](HWND w) { MoveWindow(w, 5, 5, 150, 80, TRUE); }},
      {"maximized", true, true, [](HWND w) { ShowWindow(w, SW_SHOWMAXIMIZED); }},
      {"uncovered on the display",
       true, true, [](HWND w) { platform::window::ExposeNative(w, RECT{0, 0, 100, 60}); }},
      {"a covering child hidden", true, true,
       [](HWND w) { ShowWindow(GetWindow(w, GW_CHILD), SW_HIDE); }},
      {"application InvalidateRect without erase", true, false,
       [](HWND w) { InvalidateRect(w, nullptr, FALSE); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    DrawThroughGetDcThenDefault();
    ScopedWindow w(MakeTopLevel({0, 0, 200, 100}, WS_POPUP));
    // A child over the mark with no painting of its own (no class brush, default handling).
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "Bare";
    RegisterClassExA(&wc);
    CreateWindowExA(0, "Bare", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, w, nullptr, nullptr,
                    nullptr);
    if (c.shown_first) {
      ShowWindow(w, SW_SHOWNORMAL);
      platform::testing::PumpMessages();
      ASSERT_TRUE(MarkIsDrawn(w));
      // Something else covers the mark until the action repaints.
      HDC dc = GetDC(w);
      FillRect(dc, &kMark, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
      ReleaseDC(w, dc);
    }
    Log().Clear();
    c.act(w);
    platform::testing::PumpMessages();
    EXPECT_FALSE(Log().Of(w, WM_PAINT).empty());
    EXPECT_EQ(Log().Of(w, WM_ERASEBKGND).size(), c.erases ? 1u : 0u);
    EXPECT_TRUE(MarkIsDrawn(w));
    DestroyWindow(w);
    UnregisterClassA("Bare", nullptr);
  }
}

TEST_F(Erase, ExposedBackgroundsAreErasedAtOnceParentsBeforeChildren) {
  ScopedWindow top(MakeTopLevel({0, 0, 200, 200}, WS_POPUP));
  HWND child = MakeChild(top, {10, 10, 60, 60}, 1);
  HWND grandchild = MakeChild(child, {5, 5, 20, 20}, 2);
  ShowWindow(top, SW_SHOW);
  // Nothing has been retrieved yet: the erase came with the show, not with WM_PAINT.
  EXPECT_TRUE(Log().Of(WM_PAINT).empty());
  std::vector<HWND> erased;
  for (const auto& e : Log().Of(WM_ERASEBKGND)) erased.push_back(e.hwnd);
  EXPECT_EQ(erased, (std::vector<HWND>{top.get(), child, grandchild}));
  // BeginPaint has nothing left to erase.
  Log().Clear();
  platform::testing::PumpMessages();
  EXPECT_EQ(Log().Of(WM_PAINT).size(), 3u);
  EXPECT_TRUE(Log().Of(WM_ERASEBKGND).empty());
}

TEST_F(Erase, ApplicationInvalidateRectWithEraseWaitsForBeginPaint) {
  ScopedWindow w(MakeTopLevel({0, 0, 100, 100}, WS_POPUP | WS_VISIBLE));
  platform::testing::PumpMessages();
  // An erase the handler performs: fErase is false. One it declines: fErase is true.
  struct Case {
    LRESULT answer;
    BOOL erase_left;
  };
  for (const Case c : {Case{1, FALSE}, Case{0, TRUE}}) {
    SetHandler([answer = c.answer](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (message == WM_ERASEBKGND) return answer;
      return std::nullopt;
    });
    Log().Clear();
    InvalidateRect(w, nullptr, TRUE);
    EXPECT_TRUE(Log().Of(w, WM_ERASEBKGND).empty()) << "no erase at invalidation";
    PAINTSTRUCT ps;
    BeginPaint(w, &ps);
    EXPECT_EQ(Log().Of(w, WM_ERASEBKGND).size(), 1u);
    EXPECT_EQ(ps.fErase, c.erase_left);
    EndPaint(w, &ps);
  }
}

TEST_F(Erase, AnExposureTheProcedureDidNotEraseIsLeftToThePainter) {
  SetHandler([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_ERASEBKGND) return 0;
    return std::nullopt;
  });
  ScopedWindow w(MakeTopLevel({0, 0, 100, 100}, WS_POPUP));
  ShowWindow(w, SW_SHOW);
  ASSERT_EQ(Log().Of(w, WM_ERASEBKGND).size(), 1u);
  PAINTSTRUCT ps;
  BeginPaint(w, &ps);
  EXPECT_TRUE(ps.fErase);
  EXPECT_EQ(Log().Of(w, WM_ERASEBKGND).size(), 1u) << "not sent a second time";
  EndPaint(w, &ps);
  InvalidateRect(w, nullptr, FALSE);
  BeginPaint(w, &ps);
  EXPECT_FALSE(ps.fErase) << "validating forgets it";
  EndPaint(w, &ps);
}

}  // namespace
