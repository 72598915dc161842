// Input routing: clicks reach the child under the pointer in its client coordinates, disabled
// windows get nothing, capture keeps the mouse, double clicks only for classes that ask, keys
// and typed text go to the focus window, and a click activates its top-level window.
#include <gtest/gtest.h>

#include "platform/testing/testing.h"
#include "window_test_support.h"

namespace {

using namespace window_test;
namespace testing_api = platform::testing;

// Feeds simulated mouse and keyboard input to real window trees and checks which window receives
// which message, with what coordinates and flags. Input calls put events in the queue; nothing
// reaches a window procedure until the test pumps messages, and the shared log then shows who was
// called. The log is therefore cleared after setup and before the input under test. Focus, capture
// and enabling act at once, so their messages are read without pumping.
class Input : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
};

// Top-level popup at (100, 100) with no frame, so client and screen differ by (100, 100).
HWND Frame() { return MakeTopLevel({100, 100, 400, 300}, WS_POPUP | WS_VISIBLE); }

TEST_F(Input, ClickGoesToTheChildUnderThePointerInItsClientCoordinates) {
  ScopedWindow top(Frame());
  HWND left = MakeChild(top, {10, 10, 110, 60}, 1);
  HWND right = MakeChild(top, {150, 10, 250, 60}, 2);
  HWND covering = MakeChild(top, {150, 10, 250, 60}, 3);  // below `right` in Z order
  testing_api::PumpMessages();
  Log().Clear();

  // Screen (120, 130) less the child's screen origin (110, 110) gives client (10, 20). The right
  // click at (260, 115) lies over both overlapping children and gives (10, 5) in either, so only
  // the handle tells them apart.
  testing_api::Click({100 + 20, 100 + 30});
  testing_api::Click({100 + 160, 100 + 15}, platform::input::Button::Right);
  testing_api::PumpMessages();
  auto down = Log().Of(WM_LBUTTONDOWN);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].hwnd, left);
  EXPECT_EQ(GET_X_LPARAM(down[0].lparam), 10);
  EXPECT_EQ(GET_Y_LPARAM(down[0].lparam), 20);
  EXPECT_EQ(down[0].wparam & MK_LBUTTON, MK_LBUTTON);
  ASSERT_EQ(Log().Of(left, WM_LBUTTONUP).size(), 1u);
  // The button flags describe the state after the event, so the press carries MK_LBUTTON and the
  // release no longer does.
  EXPECT_EQ(Log().Of(left, WM_LBUTTONUP)[0].wparam & MK_LBUTTON, 0u);
  auto rdown = Log().Of(WM_RBUTTONDOWN);
  ASSERT_EQ(rdown.size(), 1u);
  EXPECT_EQ(rdown[0].hwnd, right) << "the top of the Z order wins";
  EXPECT_EQ(GET_X_LPARAM(rdown[0].lparam), 10);
  EXPECT_TRUE(Log().Of(covering, WM_RBUTTONDOWN).empty());
  // Between the children the parent gets it.
  testing_api::Click({100 + 130, 100 + 100});
  testing_api::PumpMessages();
  EXPECT_EQ(Log().Of(top, WM_LBUTTONDOWN).size(), 1u);
  POINT cursor;
  GetCursorPos(&cursor);
  // The cursor stays at the screen position of the last click, 100 + 130, and is not converted to
  // client coordinates.
  EXPECT_EQ(cursor.x, 230);
}

TEST_F(Input, DisabledWindowsGetNoInput) {
  ScopedWindow top(Frame());
  HWND child = MakeChild(top, {10, 10, 110, 60}, 1);
  testing_api::PumpMessages();
  EnableWindow(child, FALSE);
  EXPECT_FALSE(IsWindowEnabled(child));
  // WM_ENABLE is sent from inside EnableWindow, so it is in the log before any pumping.
  ASSERT_EQ(Log().Of(child, WM_ENABLE).size(), 1u);
  Log().Clear();
  // This point is client (10, 10) of the disabled child; hit testing has to pass over the child
  // and settle on the parent.
  testing_api::Click({120, 120});
  testing_api::PumpMessages();
  EXPECT_TRUE(Log().Of(child, WM_LBUTTONDOWN).empty());
  EXPECT_EQ(Log().Of(top, WM_LBUTTONDOWN).size(), 1u) << "the parent sees it instead";

  // A disabled top-level window (the owner of a modal dialog) gets nothing at all.
  EnableWindow(top, FALSE);
  // Without a focus window the key press has no receiver among the windows here, so the absence of
  // WM_KEYDOWN can be checked together with the clicks.
  SetFocus(nullptr);
  Log().Clear();
  // The first point is over the disabled child, the second over the bare parent; neither may yield
  // a click.
  testing_api::Click({120, 120});
  testing_api::Click({300, 250});
  testing_api::PressKey('A');
  testing_api::PumpMessages();
  EXPECT_TRUE(Log().Of(WM_LBUTTONDOWN).empty());
  EXPECT_TRUE(Log().Of(WM_KEYDOWN).empty());
  EnableWindow(top, TRUE);
}

TEST_F(Input, CaptureKeepsTheMouseOutsideTheWindow) {
  ScopedWindow top(Frame());
  HWND child = MakeChild(top, {10, 10, 110, 60}, 1);
  ScopedWindow other(MakeTopLevel({600, 100, 800, 300}, WS_POPUP | WS_VISIBLE));
  testing_api::PumpMessages();
  // SetCapture returns the previous holder, and there is none yet.
  EXPECT_EQ(SetCapture(child), nullptr);
  EXPECT_EQ(GetCapture(), child);
  Log().Clear();
  testing_api::MoveMouse({650, 150});  // over the other window
  testing_api::PumpMessages();
  auto moves = Log().Of(child, WM_MOUSEMOVE);
  ASSERT_EQ(moves.size(), 1u);
  // Captured coordinates stay relative to the child, whose screen origin is (110, 110): 650 - 110
  // = 540, far beyond its width of 100.
  EXPECT_EQ(GET_X_LPARAM(moves[0].lparam), 650 - 110);
  testing_api::MouseUp({50, 50});  // left of and above the captured child
  testing_api::PumpMessages();
  auto up = Log().Of(child, WM_LBUTTONUP);
  ASSERT_EQ(up.size(), 1u);
  // 50 - 110 = -60. The coordinates have to be read as signed 16-bit values, which GET_X_LPARAM
  // does; LOWORD would give 65476.
  EXPECT_EQ(GET_X_LPARAM(up[0].lparam), -60) << "negative client coordinates";
  EXPECT_EQ(GET_Y_LPARAM(up[0].lparam), -60);
  EXPECT_TRUE(Log().Of(other, WM_MOUSEMOVE).empty());

  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  // The notice is sent during ReleaseCapture, so no pump is needed before looking for it.
  EXPECT_EQ(Log().Of(child, WM_CAPTURECHANGED).size(), 1u);
  Log().Clear();
  // The same point as before now reaches the window under it, which shows that the release
  // restored normal hit testing.
  testing_api::MoveMouse({650, 150});
  testing_api::PumpMessages();
  EXPECT_EQ(Log().Of(other, WM_MOUSEMOVE).size(), 1u);
}

TEST_F(Input, DoubleClicksOnlyForClassesThatAskForThem) {
  ScopedWindow top(Frame());
  HWND plain = MakeChild(top, {10, 10, 110, 60}, 1);
  HWND wants = MakeChild(top, {150, 10, 250, 60}, 2, WS_CHILD | WS_VISIBLE, 0, "DblRecorder");
  testing_api::PumpMessages();
  Log().Clear();
  testing_api::DoubleClick({120, 120});
  testing_api::DoubleClick({260, 120});
  testing_api::PumpMessages();
  EXPECT_EQ(Log().Of(plain, WM_LBUTTONDOWN).size(), 2u);
  EXPECT_TRUE(Log().Of(plain, WM_LBUTTONDBLCLK).empty());
  // Each double click makes four messages, and there are two: down, up, down, up for the plain
  // child and down, up, double click, up for the other. The double click replaces the second
  // press; it is not added to it.
  EXPECT_EQ(Log().Sequence({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}).size(), 8u);
  EXPECT_EQ(Log().Of(wants, WM_LBUTTONDOWN).size(), 1u);
  EXPECT_EQ(Log().Of(wants, WM_LBUTTONDBLCLK).size(), 1u);

  // A third click starts over; a second click far away is not a double click.
  Log().Clear();
  // This click follows the double click at the same point, so it would count as another one if the
  // earlier pair were not forgotten. The next click is 30 pixels right and 20 down, too far to
  // pair with it.
  testing_api::Click({260, 120});
  testing_api::Click({290, 140});
  testing_api::PumpMessages();
  EXPECT_EQ(Log().Of(wants, WM_LBUTTONDOWN).size(), 2u);
  EXPECT_TRUE(Log().Of(wants, WM_LBUTTONDBLCLK).empty());
}

TEST_F(Input, FocusMovesWithMessagesAndKeysFollowIt) {
  ScopedWindow top(Frame());
  HWND a = MakeChild(top, {10, 10, 110, 60}, 1);
  HWND b = MakeChild(top, {150, 10, 250, 60}, 2);
  testing_api::PumpMessages();
  SetFocus(a);
  EXPECT_EQ(GetFocus(), a);
  Log().Clear();
  // SetFocus returns the window that had the focus and sends both notices before it returns. Each
  // notice names the other window in wparam: the loser learns who gains, the gainer who lost.
  EXPECT_EQ(SetFocus(b), a);
  ASSERT_EQ(Log().Of(a, WM_KILLFOCUS).size(), 1u);
  EXPECT_EQ(Log().Of(a, WM_KILLFOCUS)[0].wparam, reinterpret_cast<WPARAM>(b));
  ASSERT_EQ(Log().Of(b, WM_SETFOCUS).size(), 1u);
  EXPECT_EQ(Log().Of(b, WM_SETFOCUS)[0].wparam, reinterpret_cast<WPARAM>(a));

  Log().Clear();
  testing_api::PressKey(VK_RETURN);
  testing_api::TypeText("a\xC3\xA9\xE2\x82\xAC\n");  // a, é, € (the newline is not text)
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // TranslateMessage turns the VK_RETURN press into the '\r' character; the posted WM_CHAR is
    // then found by a later pass of the loop.
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  auto keys = Log().Of(b, WM_KEYDOWN);
  // Typed text arrives as characters alone, so Return accounts for the only key press.
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].wparam, VK_RETURN);
  EXPECT_EQ(Log().Of(b, WM_KEYUP).size(), 1u);
  std::vector<WPARAM> chars;
  for (const auto& e : Log().Of(b, WM_CHAR)) chars.push_back(e.wparam);
  // The UTF-8 bytes are decoded to whole code points: C3 A9 becomes 0xE9 and E2 82 AC becomes
  // 0x20AC, which does not fit in one byte.
  EXPECT_EQ(chars, (std::vector<WPARAM>{'\r', 'a', 0xE9, 0x20AC}));
  EXPECT_TRUE(Log().Of(a, WM_CHAR).empty());

  // Disabling the focus window takes the focus away.
  EnableWindow(b, FALSE);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(Input, KeyStateFollowsTheMessagesTheThreadHasTaken) {
  ScopedWindow top(Frame());
  testing_api::PumpMessages();
  SetFocus(top);
  testing_api::KeyDown(VK_SHIFT);
  // Both functions return a signed SHORT with the top bit set for a key that is down, so a
  // negative value means pressed.
  EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0) << "the device state changes at once";
  EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "the thread's state when it takes the key";
  testing_api::PumpMessages();
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  // Shift is released before the thread takes the button press, yet that press must carry
  // MK_SHIFT: the flags belong to the moment of the event, not to the moment of retrieval.
  testing_api::MouseDown({150, 150});
  testing_api::KeyUp(VK_SHIFT);
  testing_api::MouseUp({150, 150});
  testing_api::PumpMessages();
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  auto down = Log().Of(top, WM_LBUTTONDOWN);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].wparam, MK_LBUTTON | MK_SHIFT);
  // Ctrl+C becomes the control character 3 through TranslateMessage, even when Ctrl is
  // already up by the time the thread gets to the key.
  Log().Clear();
  testing_api::KeyDown(VK_CONTROL);
  testing_api::PressKey('C');
  testing_api::KeyUp(VK_CONTROL);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  ASSERT_EQ(Log().Of(top, WM_CHAR).size(), 1u);
  EXPECT_EQ(Log().Of(top, WM_CHAR)[0].wparam, 3u);
}

TEST_F(Input, AClickActivatesItsTopLevelWindowAndTheWheelGoesUpToTheParent) {
  ScopedWindow first(Frame());
  ScopedWindow second(MakeTopLevel({600, 100, 800, 300}, WS_POPUP | WS_VISIBLE));
  HWND child = MakeChild(first, {10, 10, 110, 60}, 1);
  testing_api::PumpMessages();
  EXPECT_EQ(GetActiveWindow(), second.get()) << "the last window shown is active";
  Log().Clear();
  testing_api::Click({120, 120});
  testing_api::PumpMessages();
  EXPECT_EQ(GetActiveWindow(), first.get());
  ASSERT_EQ(Log().Of(first, WM_ACTIVATE).size(), 1u);
  // Only the low word says how the window was activated; the high word tells whether it is
  // minimized.
  EXPECT_EQ(LOWORD(Log().Of(first, WM_ACTIVATE)[0].wparam), WA_CLICKACTIVE);
  EXPECT_EQ(LOWORD(Log().Of(second, WM_ACTIVATE)[0].wparam), WA_INACTIVE);
  EXPECT_EQ(GetFocus(), first.get()) << "the default activation handling takes the focus";
  EXPECT_EQ(GetWindow(first, GW_HWNDFIRST), first.get()) << "and comes to the top";

  Log().Clear();
  testing_api::Wheel({120, 120}, -WHEEL_DELTA);
  testing_api::PumpMessages();
  ASSERT_EQ(Log().Of(child, WM_MOUSEWHEEL).size(), 1u);
  // The wheel message goes to the child under the pointer first. Its default handling passes it to
  // the parent, so both log it once.
  ASSERT_EQ(Log().Of(first, WM_MOUSEWHEEL).size(), 1u);
  // The distance is the signed high word of wparam; read as unsigned, a turn towards the user
  // would look like a large positive number.
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(Log().Of(first, WM_MOUSEWHEEL)[0].wparam), -WHEEL_DELTA);
}

}  // namespace
