// Pop-up menus through real input: the arrows skip separators and greyed items and wrap, a
// mnemonic chooses, Enter and Escape end the menu, the mouse highlights and chooses, a click
// elsewhere dismisses, the menu stays on the screen, and a choice reaches the owner as the
// flags ask.
#include <gtest/gtest.h>

#include "controls_test_support.h"
#include "menu_script.h"

namespace {

using namespace controls_test;
namespace input = platform::testing;

struct PopupMenu : ::testing::Test {
  Parent parent;
  HMENU menu = CreatePopupMenu();
  const POINT at{150, 150};

  void SetUp() override {
    AppendMenuA(menu, MF_STRING, 1, "&One");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 2, "&Two");
    AppendMenuA(menu, MF_STRING, 3, "T&hree");
    AppendMenuA(menu, MF_STRING, 4, "&Four && more");
    AppendMenuA(menu, MF_STRING, 5, "&Fifth");
    SetFocus(parent.hwnd());
    Pump();
  }
  void TearDown() override { DestroyMenu(menu); }
  BOOL Track(std::vector<MenuStep> steps, UINT flags = TPM_RETURNCMD) {
    return TrackWithSteps(menu, at, parent.hwnd(), flags, std::move(steps));
  }
};

TEST_F(PopupMenu, TheKeyboardWalksAndChoosesItems) {
  struct Case {
    std::vector<UINT> keys;
    const char* typed;
    std::vector<UINT> then;
    BOOL chosen;
  };
  const Case cases[] = {
      {{VK_DOWN, VK_RETURN}, "", {}, 1},
      {{VK_DOWN, VK_DOWN, VK_RETURN}, "", {}, 3},  // past the separator and the greyed item
      {{VK_UP, VK_RETURN}, "", {}, 5},             // from nothing, up is the last
      {{VK_DOWN, VK_UP, VK_RETURN}, "", {}, 5},    // and wraps round
      {{VK_END, VK_DOWN, VK_RETURN}, "", {}, 1},
      {{VK_RETURN}, "", {}, 0},                    // nothing highlighted: Enter closes
      {{VK_DOWN, VK_ESCAPE}, "", {}, 0},
      {{}, "h", {}, 3},                            // a mnemonic alone chooses
      {{}, "H", {}, 3},
      {{}, "t", {VK_ESCAPE}, 0},                   // greyed: no choice, the menu stays open
      {{}, "ff", {VK_RETURN}, 5},                  // shared: each press walks to the next
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "typed \"" << c.typed << "\", keys " << c.keys.size());
    // Input queued before the menu opens reaches its loop in order.
    for (UINT key : c.keys) input::PressKey(key);
    input::TypeText(c.typed);
    for (UINT key : c.then) input::PressKey(key);
    EXPECT_EQ(Track({}), c.chosen);
    Pump();
  }
}

TEST_F(PopupMenu, TheMouseHighlightsAndChooses) {
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  HWND shown = nullptr;
  const BOOL chosen = Track({
      [&](HWND window) {
        shown = window;
        RECT frame;
        GetWindowRect(window, &frame);
        EXPECT_EQ(frame.left, at.x);
        EXPECT_EQ(frame.top, at.y);
        input::MoveMouse(ItemCentre(window, 3));
      },
      [&](HWND window) {
        RECT item;
        GetMenuItemRect(nullptr, MenuOf(window), 3, &item);
        const input::Pixels pixels = input::ReadWindowPixels(window);
        POINT corner{item.left + 2, item.top + 2};
        ScreenToClient(window, &corner);
        EXPECT_EQ(pixels.ColorAt(corner.x, corner.y), highlight) << "the item under the pointer";
        input::Click(ItemCentre(window, 2));  // greyed: nothing happens
      },
      [&](HWND window) {
        EXPECT_TRUE(IsWindowVisible(window));
        input::Click(ItemCentre(window, 1));  // the separator: nothing either
      },
      [&](HWND window) { input::Click(ItemCentre(window, 4)); },
  });
  EXPECT_EQ(chosen, 4);
  EXPECT_FALSE(IsWindow(shown)) << "the menu's window goes with the menu";
  EXPECT_EQ(GetCapture(), nullptr);

  // Switching to another window dismisses it.
  HWND other = CreateWindowExA(0, "Static", "other", WS_POPUP | WS_VISIBLE, 600, 100, 50, 50, nullptr,
                               nullptr, nullptr, nullptr);
  SetForegroundWindow(parent.hwnd());
  EXPECT_EQ(Track({[&](HWND) { SetForegroundWindow(other); },
                   [&](HWND) { ADD_FAILURE() << "the menu stayed open"; }}),
            0);
  SetForegroundWindow(parent.hwnd());
  DestroyWindow(other);

  // Pressing elsewhere dismisses it, and so does the right button on an item choose.
  EXPECT_EQ(Track({[&](HWND) { input::Click({at.x - 40, at.y - 40}); }}), 0);
  EXPECT_EQ(Track({[&](HWND window) { input::Click(ItemCentre(window, 0), platform::input::Button::Right); }}), 1);
}

TEST_F(PopupMenu, TheChoiceReachesTheOwnerAsTheFlagsAsk) {
  parent.ClearNotifications();
  EXPECT_EQ(Track({[&](HWND window) { input::Click(ItemCentre(window, 3)); }}, 0), TRUE);
  Pump();
  EXPECT_EQ(parent.Of(0), (std::vector<Notification>{{3, 0, nullptr}}));
  parent.ClearNotifications();
  EXPECT_EQ(Track({[&](HWND window) { input::Click(ItemCentre(window, 3)); }}, TPM_NONOTIFY), TRUE);
  Pump();
  EXPECT_TRUE(parent.Of(0).empty());
}

TEST_F(PopupMenu, AMenuNearTheScreensEdgeStaysOnIt) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  RECT frame{};
  TrackWithSteps(menu, {width - 5, height - 5}, parent.hwnd(), TPM_RETURNCMD, {[&](HWND window) {
                   GetWindowRect(window, &frame);
                   input::PressKey(VK_ESCAPE);
                 }});
  EXPECT_EQ(frame.right, width - 5) << "flipped to the left of the point";
  EXPECT_EQ(frame.bottom, height - 5) << "and above it";
}

TEST(PopupMenuItems, HandlesAndItemsAnswerAsDocumented) {
  HMENU menu = CreatePopupMenu();
  EXPECT_EQ(GetMenuItemCount(menu), 0);
  EXPECT_TRUE(AppendMenuA(menu, MF_STRING | MF_GRAYED, 7, "&Seven"));
  EXPECT_TRUE(AppendMenuA(menu, MF_SEPARATOR, 0, nullptr));
  EXPECT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(GetMenuState(menu, 7, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION), MF_SEPARATOR);
  EXPECT_EQ(GetMenuState(menu, 8, MF_BYCOMMAND), static_cast<UINT>(-1));
  RECT r;
  EXPECT_FALSE(GetMenuItemRect(nullptr, menu, 0, &r)) << "not shown";
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_FALSE(DestroyMenu(menu));
  EXPECT_FALSE(AppendMenuA(menu, MF_STRING, 1, "late"));
  EXPECT_EQ(GetMenuItemCount(menu), -1);
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr), FALSE);
}

}  // namespace
