// The list box: its item messages, selection by mouse and keys with LBN_SELCHANGE, a double
// click with LBN_DBLCLK, and scrolling by wheel and keys keeping the selection in view.
#include <gtest/gtest.h>

#include <string>

#include "controls_test_support.h"

namespace {

using namespace controls_test;
namespace input = platform::testing;

std::string ItemText(HWND list, int index) {
  const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return "<none>";
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

POINT ItemPoint(HWND list, int index) {
  RECT item;
  EXPECT_EQ(SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)), LB_OKAY);
  return ScreenPoint(list, item.left + 10, (item.top + item.bottom) / 2);
}

struct ListFixture : ::testing::Test {
  Parent parent;
  // Room for about six rows, so twenty items scroll.
  HWND list = parent.Add("ListBox", "", LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, {10, 10, 160, 110}, 1120,
                         WS_EX_CLIENTEDGE);
  void Fill(int count) {
    for (int i = 0; i < count; ++i) {
      const std::string text = "item " + std::to_string(i);
      SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    Pump();
    parent.ClearNotifications();
  }
};

TEST_F(ListFixture, ItemMessages) {
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("b")), 0);
  EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a")), 1);
  EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("first")), 0);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(ItemText(list, 0), "first");
  EXPECT_EQ(ItemText(list, 2), "a");
  EXPECT_EQ(ItemText(list, 3), "<none>");
  EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 0, 0), 2);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1) << "the selection follows its item";
  EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 5, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("A")), 1);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
  Pump();
  EXPECT_TRUE(parent.Notifications().empty()) << "messages are not user actions";

  HWND sorted = parent.Add("ListBox", "", LBS_SORT, {200, 10, 300, 100}, 2);
  for (const char* s : {"pear", "Apple", "fig"}) SendMessageA(sorted, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  EXPECT_EQ(ItemText(sorted, 0), "Apple");
  EXPECT_EQ(ItemText(sorted, 1), "fig");
  EXPECT_EQ(ItemText(sorted, 2), "pear");
}

TEST_F(ListFixture, ClickSelectsAndDoubleClickNotifies) {
  Fill(5);
  input::Click(ItemPoint(list, 2));
  Pump();
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(parent.Of(LBN_SELCHANGE), (std::vector<Notification>{{1120, LBN_SELCHANGE, list}}));
  EXPECT_EQ(GetFocus(), list);

  parent.ClearNotifications();
  input::DoubleClick(ItemPoint(list, 3));
  Pump();
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(parent.Of(LBN_SELCHANGE).size(), 1u);
  EXPECT_EQ(parent.Of(LBN_DBLCLK), (std::vector<Notification>{{1120, LBN_DBLCLK, list}}));
}

TEST_F(ListFixture, KeysMoveTheSelectionAndScrollItIntoView) {
  Fill(20);
  SetFocus(list);
  Pump();
  input::PressKey(VK_DOWN);
  Pump();
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0) << "Down with nothing selected takes the first";
  input::PressKey(VK_END);
  Pump();
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 19);
  const LRESULT top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
  EXPECT_GT(top, 10) << "the last item is in view";
  input::PressKey(VK_UP);
  input::PressKey(VK_PRIOR);
  Pump();
  const LRESULT after_page = SendMessageA(list, LB_GETCURSEL, 0, 0);
  EXPECT_LT(after_page, 18);
  EXPECT_GE(after_page, 10);
  input::TypeText("i");  // the next item starting with "i"
  Pump();
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), after_page + 1);
  input::PressKey(VK_HOME);
  Pump();
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
  EXPECT_EQ(parent.Of(LBN_SELCHANGE).size(), 6u);
}

TEST_F(ListFixture, WheelAndScrollBarScroll) {
  Fill(20);
  input::Wheel(Centre(list), -WHEEL_DELTA);
  Pump();
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 3) << "three rows a notch";
  input::Wheel(Centre(list), WHEEL_DELTA * 5);
  Pump();
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0) << "not above the first";
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR) << "scrolling does not select";

  // The scroll bar's down arrow sits in the bottom-right corner inside the border.
  RECT client;
  GetClientRect(list, &client);
  input::Click(ScreenPoint(list, client.right - 6, client.bottom - 6));
  Pump();
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 1);
  EXPECT_TRUE(parent.Of(LBN_SELCHANGE).empty());
}

}  // namespace
