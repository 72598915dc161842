// Buttons through real input: a check box toggles on a click and on Space and tells its parent;
// a push button notifies only when the mouse is released over it; the check state messages
// answer as documented.
#include <gtest/gtest.h>

#include "controls_test_support.h"

namespace {

using namespace controls_test;
namespace input = platform::testing;

TEST(Button, CheckBoxTogglesOnEachClickAndNotifiesTheParent) {
  Parent parent;
  HWND box = parent.Add("Button", "&Preview", BS_AUTOCHECKBOX | WS_TABSTOP, {10, 10, 170, 30}, 6001);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));

  // Real input travels through the message queue, so a pump stands between the click and the
  // checks; the SendMessageA calls answer directly and need none.
  input::Click(Centre(box));
  Pump();
  EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  EXPECT_EQ(parent.Notifications(), (std::vector<Notification>{{6001, BN_CLICKED, box}}));
  EXPECT_EQ(GetFocus(), box) << "a click gives the box the focus";

  // A second click straight after (a double click for the window system) toggles back.
  input::Click(Centre(box));
  Pump();
  EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  // Nothing clears the record between the clicks, so 2 is one notification from each.
  EXPECT_EQ(parent.Of(BN_CLICKED).size(), 2u);
}

// Space works in two halves: the key going down only shows the box as pushed, and the key coming
// up flips the check and notifies the parent.
TEST(Button, SpaceTogglesTheFocusedCheckBoxWhenReleased) {
  Parent parent;
  HWND box = parent.Add("Button", "Box", BS_AUTOCHECKBOX, {10, 10, 170, 30}, 7);
  SetFocus(box);
  Pump();
  input::KeyDown(VK_SPACE);
  Pump();
  EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  EXPECT_TRUE(SendMessageA(box, BM_GETSTATE, 0, 0) & BST_PUSHED) << "held down";
  input::KeyUp(VK_SPACE);
  Pump();
  EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  EXPECT_EQ(parent.Of(BN_CLICKED).size(), 1u);
  // BM_GETSTATE packs the check, pushed and focus bits into one value. Comparing the whole value,
  // 1 | 8 = 9, also proves that the pushed bit (4) has gone again.
  EXPECT_EQ(SendMessageA(box, BM_GETSTATE, 0, 0),
            static_cast<LRESULT>(BST_CHECKED | BST_FOCUS));
}

TEST(Button, CheckStateMessages) {
  Parent parent;
  HWND box = parent.Add("Button", "Box", BS_AUTOCHECKBOX, {10, 10, 170, 30}, 7);
  HWND push = parent.Add("Button", "OK", BS_PUSHBUTTON, {10, 40, 90, 63}, 1);
  SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  SendMessageA(box, BM_SETCHECK, BST_UNCHECKED, 0);
  EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  // Push buttons have no check state.
  SendMessageA(push, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessageA(push, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  // Covers every BM_SETCHECK above, on the check box and on the push button alike.
  EXPECT_TRUE(parent.Notifications().empty()) << "setting the state is not a click";
  // A dialog finds its default button through this answer, so the style change below has to show
  // up in it and not only in the window's style.
  EXPECT_EQ(SendMessageA(push, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  SendMessageA(push, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(SendMessageA(push, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

// The button has to hear of a move and a release that happen outside it, which takes the mouse
// capture from press to release. The last check makes sure that the capture is let go, as other
// windows would otherwise get no mouse input.
TEST(Button, PushButtonNotifiesOnlyWhenReleasedInside) {
  Parent parent;
  HWND push = parent.Add("Button", "&Open", BS_PUSHBUTTON, {20, 20, 100, 43}, 1);
  const POINT inside = Centre(push);
  // At x = 120 the point is past the button's right edge, while y = 10 keeps it level with the
  // button.
  const POINT outside = ScreenPoint(push, 120, 10);

  input::MouseDown(inside);
  Pump();
  EXPECT_TRUE(SendMessageA(push, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_TRUE(parent.Notifications().empty()) << "nothing on the press";
  input::MoveMouse(outside);
  Pump();
  EXPECT_FALSE(SendMessageA(push, BM_GETSTATE, 0, 0) & BST_PUSHED) << "pops out when left";
  input::MouseUp(outside);
  Pump();
  EXPECT_TRUE(parent.Notifications().empty()) << "released outside: no click";

  // Leaving and coming back before the release is a click.
  input::MouseDown(inside);
  // No pump between these steps: all four events wait in the queue together, and the click must
  // follow from their order alone.
  input::MoveMouse(outside);
  input::MoveMouse(inside);
  input::MouseUp(inside);
  Pump();
  // The record was never cleared, so exactly one entry also shows that the first press, released
  // outside, left nothing behind to be sent late.
  EXPECT_EQ(parent.Notifications(), (std::vector<Notification>{{1, BN_CLICKED, push}}));
  EXPECT_FALSE(SendMessageA(push, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST(Button, KeepsTheFontItIsGiven) {
  Parent parent;
  HWND push = parent.Add("Button", "OK", BS_PUSHBUTTON, {10, 10, 90, 33}, 1);
  // Zero means that no font has been set and the button draws with the system font.
  EXPECT_EQ(SendMessageA(push, WM_GETFONT, 0, 0), 0);
  // A stock font needs no DeleteObject, so nothing has to be freed once the button is gone.
  HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
  SendMessageA(push, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  EXPECT_EQ(SendMessageA(push, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
}

}  // namespace
