// The edit's context menu through real input: opened by the right button, Shift+F10 and the
// Menu key, its items greyed exactly when they would do nothing, and a choice by keyboard or
// mouse doing what the keys do.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "controls_test_support.h"
#include "menu_script.h"
#include "tests/support/reference_image.h"

namespace {

using namespace controls_test;
namespace input = platform::testing;

void SetClipboard(HWND owner, const char* text) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  if (text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::memcpy(GlobalLock(block), text, std::strlen(text) + 1);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
  }
  CloseClipboard();
}

// The menu's items by position: Undo, -, Cut, Copy, Paste, Delete, -, Select All.
constexpr int kUndo = 0, kCut = 2, kCopy = 3, kPaste = 4, kDelete = 5, kSelectAll = 7;

struct EditContextMenu : ::testing::Test {
  Parent parent;
  HWND edit = parent.Add("Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, {10, 10, 210, 31}, 1152,
                         WS_EX_CLIENTEDGE);
  void SetUp() override {
    SetClipboard(parent.hwnd(), "pasted");
    SetFocus(edit);
    Pump();
  }
  void RightClick(HWND control, std::vector<MenuStep> steps) {
    WithOpenedMenu(parent.hwnd(), [&] {
      input::Click(Centre(control), platform::input::Button::Right);
      Pump();
    }, std::move(steps));
  }
};

TEST_F(EditContextMenu, ItemsAreGreyedWhenTheyWouldDoNothing) {
  struct Case {
    const char* name;
    DWORD style;
    const char* text;
    int start, end;
    bool clipboard_text, typed_before;
    std::vector<int> enabled;
  };
  const Case cases[] = {
      {"empty", 0, "", 0, 0, false, false, {}},
      {"text, no selection", 0, "photo.png", 3, 3, true, false, {kPaste, kSelectAll}},
      {"a selection after typing", 0, "photo.png", 0, 5, true, true,
       {kUndo, kCut, kCopy, kPaste, kDelete, kSelectAll}},
      {"all selected", 0, "photo.png", 0, -1, false, false, {kCut, kCopy, kDelete}},
      {"read-only", ES_READONLY, "photo.png", 0, 5, true, true, {kCopy, kSelectAll}},
      {"password", ES_PASSWORD, "hunter2", 0, 3, true, false, {kPaste, kDelete, kSelectAll}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND field = parent.Add("Edit", "", ES_AUTOHSCROLL | c.style, {10, 40, 210, 61}, 7, WS_EX_CLIENTEDGE);
    SetFocus(field);
    if (c.typed_before) {
      SendMessageA(field, EM_SETREADONLY, FALSE, 0);
      input::TypeText("x");
      Pump();
      SendMessageA(field, EM_SETREADONLY, (c.style & ES_READONLY) != 0, 0);
    }
    // Setting the text keeps no undo step, so the one typed above is kept by replacing it.
    SendMessageA(field, EM_SETSEL, 0, -1);
    SendMessageA(field, EM_REPLACESEL, c.typed_before, reinterpret_cast<LPARAM>(c.text));
    if (!c.typed_before) SendMessageA(field, EM_EMPTYUNDOBUFFER, 0, 0);
    SendMessageA(field, EM_SETSEL, c.start, c.end);
    SetClipboard(parent.hwnd(), c.clipboard_text ? "pasted" : nullptr);
    std::vector<int> enabled;
    int count = 0;
    RightClick(field, {[&](HWND window) {
      HMENU menu = MenuOf(window);
      count = GetMenuItemCount(menu);
      for (int i = 0; i < count; ++i) {
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (!(state & (MF_GRAYED | MF_SEPARATOR))) enabled.push_back(i);
      }
      input::PressKey(VK_ESCAPE);
    }});
    EXPECT_EQ(count, 8);
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_EQ(WindowText(field), c.text) << "dismissing the menu changes nothing";
    DestroyWindow(field);
  }
}

TEST_F(EditContextMenu, ChoicesByKeyboardAndMouseDoWhatTheKeysDo) {
  SetWindowTextA(edit, "beach sunset");
  SendMessageA(edit, EM_SETSEL, 6, 12);
  // Shift+F10 opens the menu under the caret; "t" is Cut's letter.
  RECT frame{};
  WithOpenedMenu(parent.hwnd(), [&] { PressWith(VK_SHIFT, VK_F10); }, {[&](HWND window) {
    GetWindowRect(window, &frame);
    input::TypeText("t");
  }});
  Pump();
  EXPECT_EQ(WindowText(edit), "beach ");
  RECT field;
  GetWindowRect(edit, &field);
  EXPECT_GT(frame.left, field.left + 50) << "at the caret, not the pointer";
  EXPECT_LT(frame.left, field.right);
  EXPECT_GE(frame.top, field.top + 10);
  EXPECT_LE(frame.top, field.bottom);

  // The Menu key, then the arrows: up from nothing is Select All.
  WithOpenedMenu(parent.hwnd(), [&] {
    input::PressKey(VK_APPS);
    Pump();
  }, {[&](HWND) {
    input::PressKey(VK_UP);
    input::PressKey(VK_RETURN);
  }});
  DWORD start = 1, end = 0;
  SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 6u);

  // The right button, and a click on Paste; then Undo takes the paste back.
  RightClick(edit, {[&](HWND window) { input::Click(ItemCentre(window, kPaste)); }});
  EXPECT_EQ(WindowText(edit), "sunset");
  RightClick(edit, {[&](HWND window) { input::Click(ItemCentre(window, kUndo)); }});
  EXPECT_EQ(WindowText(edit), "beach ");
  EXPECT_EQ(GetFocus(), edit);
}

TEST_F(EditContextMenu, ARightClickFocusesTheEditFirst) {
  HWND other = parent.Add("Edit", "other", ES_AUTOHSCROLL, {10, 40, 210, 61}, 7, WS_EX_CLIENTEDGE);
  HWND focus_in_menu = nullptr;
  RightClick(other, {[&](HWND) {
    focus_in_menu = GetFocus();
    input::PressKey(VK_ESCAPE);
  }});
  EXPECT_EQ(focus_in_menu, other);
}

// Undo greyed (engraved), a separator, Copy under the pointer in the highlight colours.
TEST_F(EditContextMenu, LooksAsTheReferencePicture) {
  SetWindowTextA(edit, "photo.png");
  SendMessageA(edit, EM_SETSEL, 0, 5);
  platform::testing::Pixels menu_pixels;
  RightClick(edit, {[&](HWND window) { input::MoveMouse(ItemCentre(window, kCopy)); },
                    [&](HWND window) {
                      menu_pixels = input::ReadWindowPixels(window);
                      input::PressKey(VK_ESCAPE);
                    }});
  EXPECT_TRUE(vellumark::testsupport::MatchesReference(menu_pixels, "platform_controls", "edit_context_menu", 8));
}

}  // namespace
