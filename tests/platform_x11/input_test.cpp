// Real pointer and keyboard input (xdotool, through the X server's test extension) reaching the
// layer's windows as messages: the right child, the right message, client coordinates, keys
// with virtual-key codes, and typed text in order.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform_x11/x11_test_support.h"

namespace vellumark::x11test {
namespace {

class InputTest : public X11Test {
 protected:
  // A parent with two children: A at (10, 10) 100 × 80, B at (150, 50) 120 × 100.
  void MakeWindows() {
    parent_ = Keep(MakeWindow("Input parent", WS_POPUP | WS_CAPTION, {200, 200, 500, 400}, &gray_));
    a_ = MakeWindow("", WS_CHILD | WS_VISIBLE, {10, 10, 110, 90}, &red_, parent_, 1);
    b_ = MakeWindow("", WS_CHILD | WS_VISIBLE, {150, 50, 270, 150}, &blue_, parent_, 2);
    ASSERT_TRUE(parent_ && a_ && b_);
    ShowWindow(parent_, SW_SHOW);
    origin_ = ClientOnScreen(parent_);
    auto at = [&](const RECT& r) {
      return RECT{origin_.left + r.left, origin_.top + r.top, origin_.left + r.right,
                  origin_.top + r.bottom};
    };
    ASSERT_TRUE(PumpUntil([&] {
      return FirstDifference(probe_, at({0, 0, 300, 8}), gray_).empty() &&
             FirstDifference(probe_, at({10, 10, 110, 90}), red_).empty() &&
             FirstDifference(probe_, at({150, 50, 270, 150}), blue_).empty();
    }));
  }

  POINT Screen(int x, int y) const { return {origin_.left + x, origin_.top + y}; }

  Look gray_{RGB(128, 128, 128), {}, 0};
  Look red_{RGB(220, 0, 0), {}, 0};
  Look blue_{RGB(0, 0, 220), {}, 0};
  HWND parent_ = nullptr, a_ = nullptr, b_ = nullptr;
  RECT origin_{};
};

TEST_F(InputTest, ButtonsAndWheelReachTheChildUnderThePointer) {
  MakeWindows();
  struct Case {
    const char* what;
    POINT parent_client;  // where the pointer goes, in the parent's client area
    const char* buttons;  // xdotool button actions
    char target;  // 'A', 'B' or 'P' (the parent)
    std::vector<UINT> messages;
    POINT client;  // expected client coordinates of the target
    int wheel;     // expected wheel delta of WM_MOUSEWHEEL
  };
  const std::vector<Case> cases = {
      {"left click in B", {157, 59}, "click 1", 'B', {WM_LBUTTONDOWN, WM_LBUTTONUP}, {7, 9}, 0},
      {"right click in A", {12, 85}, "click 3", 'A', {WM_RBUTTONDOWN, WM_RBUTTONUP}, {2, 75}, 0},
      {"left click on the parent", {130, 170}, "click 1", 'P', {WM_LBUTTONDOWN, WM_LBUTTONUP}, {130, 170}, 0},
      {"double click in A", {50, 40}, "click --repeat 2 --delay 80 1", 'A',
       {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}, {40, 30}, 0},
      {"wheel away in B", {200, 100}, "click 4", 'B', {WM_MOUSEWHEEL}, {}, 120},
      {"wheel towards in B", {210, 110}, "click 5", 'B', {WM_MOUSEWHEEL}, {}, -120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Move first, then forget the moves, so that only the buttons are compared.
    const POINT at = Screen(c.parent_client.x, c.parent_client.y);
    ASSERT_EQ(Shell("xdotool mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y)), 0);
    PumpUntil([] { return false; }, 100);
    ForgetMessages();
    ASSERT_EQ(Shell("xdotool " + std::string(c.buttons)), 0);
    HWND target = c.target == 'A' ? a_ : c.target == 'B' ? b_ : parent_;
    std::vector<Seen> buttons;
    PumpUntil([&] {
      buttons.clear();
      for (const Seen& s : SeenMessages()) {
        // The default procedure hands an unused wheel on to the parent: not another target.
        const bool passed_on = s.message == WM_MOUSEWHEEL && s.hwnd != target;
        if (s.message != WM_MOUSEMOVE && s.message != WM_PAINT && !passed_on) buttons.push_back(s);
      }
      return buttons.size() >= c.messages.size();
    });
    PumpUntil([] { return false; }, 50);
    ASSERT_EQ(buttons.size(), c.messages.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_EQ(buttons[i].hwnd, target) << "message " << i;
      EXPECT_EQ(buttons[i].message, c.messages[i]) << "message " << i;
      if (c.messages[i] == WM_MOUSEWHEEL) {
        EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(buttons[i].wparam), c.wheel);
        // The wheel's position is in screen coordinates.
        EXPECT_EQ(GET_X_LPARAM(buttons[i].lparam), at.x);
        EXPECT_EQ(GET_Y_LPARAM(buttons[i].lparam), at.y);
      } else {
        EXPECT_EQ(GET_X_LPARAM(buttons[i].lparam), c.client.x) << "message " << i;
        EXPECT_EQ(GET_Y_LPARAM(buttons[i].lparam), c.client.y) << "message " << i;
      }
    }
  }
}

TEST_F(InputTest, PointerMotionArrivesInClientCoordinates) {
  MakeWindows();
  const POINT at = Screen(170, 60);
  ASSERT_EQ(Shell("xdotool mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y)), 0);
  ASSERT_TRUE(PumpUntil([&] {
    for (const Seen& s : SeenMessages(WM_MOUSEMOVE)) {
      if (s.hwnd == b_ && GET_X_LPARAM(s.lparam) == 20 && GET_Y_LPARAM(s.lparam) == 10) return true;
    }
    return false;
  }));
}

TEST_F(InputTest, KeysArriveWithTheirVirtualKeyCodes) {
  MakeWindows();
  SetFocus(b_);
  struct Key {
    const char* name;
    UINT vk;
  };
  const std::vector<Key> keys = {
      {"a", 'A'},           {"shift+b", 'B'},        {"7", '7'},          {"F5", VK_F5},
      {"Left", VK_LEFT},    {"Up", VK_UP},           {"Home", VK_HOME},   {"End", VK_END},
      {"Prior", VK_PRIOR},  {"Next", VK_NEXT},       {"Tab", VK_TAB},     {"Return", VK_RETURN},
      {"Escape", VK_ESCAPE}, {"BackSpace", VK_BACK}, {"Delete", VK_DELETE}, {"space", VK_SPACE},
      {"F12", VK_F12},
  };
  for (const Key& key : keys) {
    SCOPED_TRACE(key.name);
    ForgetMessages();
    ASSERT_EQ(Shell(std::string("xdotool key ") + key.name), 0);
    bool found = false;
    PumpUntil([&] {
      for (const Seen& s : SeenMessages(WM_KEYUP)) found = found || s.wparam == key.vk;
      return found;
    });
    EXPECT_TRUE(found);
    std::vector<UINT> downs;
    for (const Seen& s : SeenMessages(WM_KEYDOWN)) {
      EXPECT_EQ(s.hwnd, b_);
      downs.push_back(static_cast<UINT>(s.wparam));
    }
    EXPECT_NE(std::find(downs.begin(), downs.end(), key.vk), downs.end());
  }
}

TEST_F(InputTest, TypedTextArrivesAsCharactersInOrder) {
  MakeWindows();
  SetFocus(a_);
  // "Ab1 é€": the last two are not on the test keyboard; they get keys of their own first.
  const int e_acute = probe_.BindSpareKey("eacute");
  const int euro = probe_.BindSpareKey("EuroSign");
  ASSERT_NE(e_acute, 0);
  ASSERT_NE(euro, 0);
  const int typed_status = Shell("xdotool type --delay 40 'Ab1 \xC3\xA9\xE2\x82\xAC'");
  probe_.UnbindKey(e_acute);
  probe_.UnbindKey(euro);
  ASSERT_EQ(typed_status, 0);
  const std::vector<WPARAM> expected = {'A', 'b', '1', ' ', 0xE9, 0x20AC};
  std::vector<WPARAM> typed;
  PumpUntil([&] {
    typed.clear();
    for (const Seen& s : SeenMessages(WM_CHAR)) {
      EXPECT_EQ(s.hwnd, a_);
      typed.push_back(s.wparam);
    }
    return typed.size() >= expected.size();
  });
  EXPECT_EQ(typed, expected);
}

}  // namespace
}  // namespace vellumark::x11test
