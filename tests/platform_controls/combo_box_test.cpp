// The drop-down list combo box: its item messages, choosing with the mouse through the
// "ComboLBox" pop-up, choosing with the keys while closed and while open, and dismissing the
// list without a change.
#include <gtest/gtest.h>

#include <string>

#include "controls_test_support.h"

namespace {

using namespace controls_test;
namespace input = platform::testing;

std::string ItemText(HWND combo, int index) {
  const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return "<none>";
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::string ClassOf(HWND hwnd) {
  char name[64] = "";
  GetClassNameA(hwnd, name, sizeof name);
  return name;
}

// The combo box is created inside the parent, so `parent` must stay declared before `combo`. Each
// test starts with three items, the first one chosen, and an empty record, so the notifications it
// counts come from its own actions.
struct ComboFixture : ::testing::Test {
  Parent parent;
  HWND combo = parent.Add("ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                          {10, 10, 210, 200}, 1136);
  void SetUp() override {
    for (const char* s : {"Pictures (*.jpg;*.png)", "Bitmaps (*.bmp)", "All files (*.*)"}) {
      SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    }
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    Pump();
    parent.ClearNotifications();
  }
  LRESULT Selection() { return SendMessageA(combo, CB_GETCURSEL, 0, 0); }
  bool Dropped() { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }
};

// The window just under the field: the drop-down when it is open.
HWND Below(HWND combo, int rows_down) {
  RECT field;
  GetWindowRect(combo, &field);
  // Looks 20 pixels in from the left and 4 + 15 × rows_down below the field, so 34 below for
  // rows_down = 2. Whatever window is on top there is returned, which is the list only while it is
  // open.
  return WindowFromPoint(POINT{field.left + 20, field.bottom + 4 + rows_down * 15});
}

TEST_F(ComboFixture, FieldIsOneLineHighAndTheItemsAreThere) {
  RECT rect;
  GetWindowRect(combo, &rect);
  EXPECT_LT(rect.bottom - rect.top, 30) << "the rest of the height is the drop-down's";
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(ItemText(combo, 1), "Bitmaps (*.bmp)");
  EXPECT_EQ(ItemText(combo, 3), "<none>");
  EXPECT_EQ(WindowText(combo), "Pictures (*.jpg;*.png)") << "the field's text is the choice";
  // Index 7 is out of range for three items: the call fails and also clears the choice, so the
  // selection becomes CB_ERR and does not stay at 0.
  EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 7, 0), CB_ERR);
  EXPECT_EQ(Selection(), CB_ERR);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
  Pump();
  EXPECT_TRUE(parent.Of(CBN_SELCHANGE).empty()) << "messages are not user actions";
}

TEST_F(ComboFixture, MouseOpensTheListAndPicksAnItem) {
  input::Click(Centre(combo));
  Pump();
  ASSERT_TRUE(Dropped());
  HWND list = Below(combo, 2);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ClassOf(list), "ComboLBox");
  EXPECT_FALSE(GetWindowLongA(list, GWL_STYLE) & WS_CHILD) << "a pop-up, not a child";
  EXPECT_EQ(GetFocus(), combo) << "the focus stays on the field";
  EXPECT_EQ(parent.Of(CBN_DROPDOWN).size(), 1u);

  // Item 2 is the third row of the list.
  RECT item;
  // The row's place is asked of the list, so the click does not depend on the font's height. The
  // rectangle is in the list's own coordinates, hence ScreenPoint on the list and not on the
  // field.
  SendMessageA(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  input::Click(ScreenPoint(list, 20, (item.top + item.bottom) / 2));
  Pump();
  EXPECT_FALSE(Dropped());
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(Selection(), 2);
  EXPECT_EQ(WindowText(combo), "All files (*.*)");
  EXPECT_EQ(parent.Of(CBN_SELCHANGE), (std::vector<Notification>{{1136, CBN_SELCHANGE, combo}}));
  EXPECT_EQ(parent.Of(CBN_SELENDOK).size(), 1u);
  EXPECT_EQ(parent.Of(CBN_CLOSEUP).size(), 1u);
}

TEST_F(ComboFixture, AClickOutsideClosesTheListUnchanged) {
  input::Click(Centre(combo));
  Pump();
  HWND list = Below(combo, 1);
  // Without this move the highlight could still be on the chosen item, and a list that took its
  // highlight on closing would pass the check for 0.
  input::MoveMouse(ScreenPoint(list, 20, 20));  // the highlight follows the pointer
  Pump();
  input::Click(ScreenPoint(combo, 300, 200));
  Pump();
  EXPECT_FALSE(Dropped());
  EXPECT_EQ(Selection(), 0);
  EXPECT_TRUE(parent.Of(CBN_SELCHANGE).empty());
  EXPECT_EQ(parent.Of(CBN_SELENDCANCEL).size(), 1u);
  // An open list needs the capture to notice a click elsewhere, and has to give it back on
  // closing.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ComboFixture, KeysChooseAtOnceWhileClosed) {
  SetFocus(combo);
  Pump();
  input::PressKey(VK_DOWN);
  Pump();
  EXPECT_EQ(Selection(), 1);
  input::PressKey(VK_DOWN);
  input::PressKey(VK_DOWN);  // already the last
  Pump();
  EXPECT_EQ(Selection(), 2);
  input::PressKey(VK_UP);
  Pump();
  EXPECT_EQ(Selection(), 1);
  // A typed letter picks the item that starts with it, whatever the case: "p" finds "Pictures",
  // item 0.
  input::TypeText("p");
  Pump();
  EXPECT_EQ(Selection(), 0);
  // Four changes: 0 to 1, 1 to 2, 2 to 1 and 1 to 0. The extra Down on the last item changes
  // nothing and so must not notify.
  EXPECT_EQ(parent.Of(CBN_SELCHANGE).size(), 4u);
  EXPECT_FALSE(Dropped());
}

TEST_F(ComboFixture, KeysMoveTheHighlightWhileOpenAndEnterOrEscapeEnd) {
  SetFocus(combo);
  Pump();
  PressWith(VK_MENU, VK_DOWN);
  ASSERT_TRUE(Dropped());
  input::PressKey(VK_DOWN);
  input::PressKey(VK_DOWN);
  Pump();
  // The highlight has gone from 0 to 2, but CB_GETCURSEL keeps giving the old choice until Enter
  // takes the new one.
  EXPECT_EQ(Selection(), 0) << "nothing chosen yet";
  EXPECT_TRUE(parent.Of(CBN_SELCHANGE).empty());
  input::PressKey(VK_RETURN);
  Pump();
  EXPECT_FALSE(Dropped());
  EXPECT_EQ(Selection(), 2);
  EXPECT_EQ(parent.Of(CBN_SELCHANGE).size(), 1u);

  // F4 opens the list again with 2 chosen, Up moves the highlight off it and Escape drops that
  // move. The selection stays 2, and the count of changes stays at the one from Enter.
  input::PressKey(VK_F4);
  input::PressKey(VK_UP);
  input::PressKey(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(Dropped());
  EXPECT_EQ(Selection(), 2);
  EXPECT_EQ(parent.Of(CBN_SELCHANGE).size(), 1u);
  EXPECT_EQ(parent.Of(CBN_SELENDCANCEL).size(), 1u);
}

// The list is a pop-up and not a child of the field, so it does not go with the field's children.
// It is left open here on purpose: the combo box has to take down both the list and the mouse
// capture as it is destroyed.
TEST_F(ComboFixture, TheDropDownGoesWithItsComboBox) {
  input::Click(Centre(combo));
  Pump();
  HWND list = Below(combo, 1);
  ASSERT_TRUE(IsWindow(list));
  DestroyWindow(combo);
  Pump();
  EXPECT_FALSE(IsWindow(list));
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
