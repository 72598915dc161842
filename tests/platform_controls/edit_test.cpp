// The edit box through real input: typing (also characters beyond ASCII), editing keys,
// Shift-selection, Ctrl+A, a click placing the caret, the text messages and EN_CHANGE, and
// text wider than the box scrolling so that the caret stays visible.
#include <gtest/gtest.h>

#include "controls_test_support.h"

namespace {

using namespace controls_test;
namespace input = platform::testing;

struct EditFixture : ::testing::Test {
  Parent parent;
  HWND edit = parent.Add("Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, {10, 10, 210, 31}, 1152,
                         WS_EX_CLIENTEDGE);
  void SetUp() override {
    SetFocus(edit);
    Pump();
    parent.ClearNotifications();
  }
  std::pair<DWORD, DWORD> Selection() {
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
};

TEST_F(EditFixture, TypingAndEditingKeysGiveTheExpectedText) {
  input::TypeText("Grüße, €5");
  Pump();
  EXPECT_EQ(WindowText(edit), "Grüße, €5");
  EXPECT_EQ(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0), 13) << "bytes of UTF-8";
  EXPECT_EQ(parent.Of(EN_CHANGE).size(), 9u) << "one change per character";

  input::PressKey(VK_BACK);  // removes "5"
  input::PressKey(VK_LEFT);  // before "€"
  input::PressKey(VK_BACK);  // removes the space
  input::PressKey(VK_HOME);
  input::PressKey(VK_DELETE);  // removes "G"
  input::TypeText("g");
  input::PressKey(VK_END);
  input::TypeText("!");
  Pump();
  EXPECT_EQ(WindowText(edit), "grüße,€!");

  // Shift+Left twice selects "€!", typing replaces it.
  PressWith(VK_SHIFT, VK_LEFT);
  PressWith(VK_SHIFT, VK_LEFT);
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{8, 12}));
  input::TypeText("ß");
  Pump();
  EXPECT_EQ(WindowText(edit), "grüße,ß");

  PressWith(VK_CONTROL, 'A');
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 10}));
  input::PressKey(VK_DELETE);
  Pump();
  EXPECT_EQ(WindowText(edit), "");
  input::PressKey(VK_BACK);  // nothing left to delete: no change, no notification
  parent.ClearNotifications();
  Pump();
  EXPECT_TRUE(parent.Of(EN_CHANGE).empty());
}

TEST_F(EditFixture, TextMessagesAndTheirNotifications) {
  SetWindowTextA(edit, "C:\\pictures\\photo.jpg");
  EXPECT_EQ(parent.Of(EN_CHANGE), (std::vector<Notification>{{1152, EN_CHANGE, edit}}));
  EXPECT_EQ(WindowText(edit), "C:\\pictures\\photo.jpg");
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 0}));
  char small[6];
  EXPECT_EQ(SendMessageA(edit, WM_GETTEXT, sizeof small, reinterpret_cast<LPARAM>(small)), 5);
  EXPECT_STREQ(small, "C:\\pi");
  // A buffer that ends inside a character gets the whole characters only.
  SetWindowTextA(edit, "aé");
  char two[3];
  EXPECT_EQ(SendMessageA(edit, WM_GETTEXT, sizeof two, reinterpret_cast<LPARAM>(two)), 1);
  EXPECT_STREQ(two, "a");

  SendMessageA(edit, EM_SETSEL, 0, -1);
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 3}));
  SendMessageA(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("x"));
  EXPECT_EQ(WindowText(edit), "x");
  EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
}

TEST_F(EditFixture, AClickPlacesTheCaretAndShiftClickSelects) {
  SetWindowTextA(edit, "iiii");  // narrow letters: a click between any two is unambiguous
  Pump();
  // Clicking far right of the text puts the caret at its end; at the left edge, at its start.
  input::Click(ScreenPoint(edit, 190, 10));
  Pump();
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{4, 4}));
  input::Click(ScreenPoint(edit, 3, 10));
  Pump();
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 0}));
  input::KeyDown(VK_SHIFT);
  input::Click(ScreenPoint(edit, 190, 10));
  Pump();
  input::KeyUp(VK_SHIFT);
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 4}));
  // Dragging selects from the press to the pointer.
  input::MouseDown(ScreenPoint(edit, 3, 10));
  input::MoveMouse(ScreenPoint(edit, 190, 10));
  input::MouseUp(ScreenPoint(edit, 190, 10));
  Pump();
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 4}));
}

// With text much wider than the box, the end of the text and the caret are in view after
// typing, and the start comes back into view with Home.
TEST_F(EditFixture, WideTextScrollsToKeepTheCaretVisible) {
  const std::string long_text(60, 'W');
  input::TypeText(long_text);
  Pump();
  EXPECT_EQ(WindowText(edit), long_text);
  auto dark_columns = [&] {
    platform::testing::Pixels pixels = platform::testing::ReadWindowPixels(edit);
    std::vector<int> columns;
    for (int x = 3; x < pixels.width - 3; ++x) {
      for (int y = 3; y < pixels.height - 3; ++y) {
        if (GetRValue(pixels.ColorAt(x, y)) < 100) {
          columns.push_back(x);
          break;
        }
      }
    }
    return columns;
  };
  // The text runs to the right edge of the field: its end (and the caret) are shown.
  std::vector<int> columns = dark_columns();
  ASSERT_FALSE(columns.empty());
  EXPECT_GT(columns.back(), 180);
  EXPECT_LT(columns.front(), 10) << "text fills the box from the left";

  input::PressKey(VK_HOME);
  input::TypeText(">");
  Pump();
  EXPECT_EQ(WindowText(edit), ">" + long_text);
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{1, 1}));
  // The '>' is now at the left edge, i.e. scrolled back to the start.
  platform::testing::Pixels pixels = platform::testing::ReadWindowPixels(edit);
  int first = -1;
  for (int x = 3; x < pixels.width && first < 0; ++x) {
    for (int y = 3; y < pixels.height - 3; ++y) {
      if (GetRValue(pixels.ColorAt(x, y)) < 100) {
        first = x;
        break;
      }
    }
  }
  EXPECT_GE(first, 3);
  EXPECT_LT(first, 8);
}

TEST_F(EditFixture, ReadOnlyEditsTakeNoTyping) {
  SetWindowTextA(edit, "fixed");
  SendMessageA(edit, EM_SETREADONLY, TRUE, 0);
  parent.ClearNotifications();
  input::TypeText("x");
  input::PressKey(VK_BACK);
  Pump();
  EXPECT_EQ(WindowText(edit), "fixed");
  EXPECT_TRUE(parent.Of(EN_CHANGE).empty());
}

}  // namespace
