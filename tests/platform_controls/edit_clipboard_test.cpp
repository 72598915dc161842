// The edit's clipboard commands, undo and PRIMARY through real keys and messages: what reaches
// the clipboard (read back as any program would), what a paste brings in, what read-only and
// password edits refuse, one level of undo that redoes when repeated, and the selection
// offered as PRIMARY with the middle button pasting it.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "controls_test_support.h"
#include "platform/window/primary_selection.h"
#include "tests/support/clipboard_text.h"

namespace {

using namespace controls_test;
namespace input = platform::testing;
using vellumark::testsupport::ClipboardText;

void SetClipboardText(HWND owner, const std::string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  ASSERT_TRUE(SetClipboardData(CF_TEXT, block));
  CloseClipboard();
}

struct EditClipboard : ::testing::Test {
  Parent parent;
  HWND edit = parent.Add("Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, {10, 10, 210, 31}, 1152,
                         WS_EX_CLIENTEDGE);
  void SetUp() override {
    SetFocus(edit);
    SetClipboardText(parent.hwnd(), "unchanged");
    Pump();
    parent.ClearNotifications();
  }
  void Select(HWND control, int start, int end) { SendMessageA(control, EM_SETSEL, start, end); }
  std::pair<DWORD, DWORD> Selection() {
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
};

TEST_F(EditClipboard, KeysCutCopyAndPaste) {
  struct Case {
    const char* name;
    UINT modifier, key;
    const char* text;  // after the key, with "world" selected in "hello world" before it
    const char* clipboard;
  };
  const Case cases[] = {
      {"Ctrl+C copies", VK_CONTROL, 'C', "hello world", "world"},
      {"Ctrl+Insert copies", VK_CONTROL, VK_INSERT, "hello world", "world"},
      {"Ctrl+X cuts", VK_CONTROL, 'X', "hello ", "world"},
      {"Shift+Delete cuts", VK_SHIFT, VK_DELETE, "hello ", "world"},
      {"Ctrl+V pastes over the selection", VK_CONTROL, 'V', "hello unchanged", "unchanged"},
      {"Shift+Insert pastes", VK_SHIFT, VK_INSERT, "hello unchanged", "unchanged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetClipboardText(parent.hwnd(), "unchanged");
    SetWindowTextA(edit, "hello world");
    Select(edit, 6, 11);
    parent.ClearNotifications();
    PressWith(c.modifier, c.key);
    EXPECT_EQ(WindowText(edit), c.text);
    EXPECT_EQ(ClipboardText(), c.clipboard);
    const bool changed = std::string(c.text) != "hello world";
    EXPECT_EQ(parent.Of(EN_UPDATE).size(), changed ? 1u : 0u);
    EXPECT_EQ(parent.Of(EN_CHANGE).size(), changed ? 1u : 0u);
  }
  // With nothing selected, copying and cutting leave the clipboard alone.
  SetWindowTextA(edit, "abc");
  PressWith(VK_CONTROL, 'C');
  PressWith(VK_CONTROL, 'X');
  EXPECT_EQ(ClipboardText(), "unchanged");
  EXPECT_EQ(WindowText(edit), "abc");
}

TEST_F(EditClipboard, APasteKeepsOneLineAndTheLimit) {
  SetClipboardText(parent.hwnd(), "/home/me/photo.png\nsecond line");
  SendMessageA(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(WindowText(edit), "/home/me/photo.png");
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{18, 18})) << "the caret after what came in";

  SetWindowTextA(edit, "");
  SetClipboardText(parent.hwnd(), "one\r\ntwo");
  SendMessageA(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(WindowText(edit), "one");

  // Cut at the limit, never inside a character, and the parent hears EN_MAXTEXT.
  SetWindowTextA(edit, "a");
  SendMessageA(edit, EM_SETSEL, 1, 1);
  SendMessageA(edit, EM_LIMITTEXT, 4, 0);
  SetClipboardText(parent.hwnd(), "\xC3\xA9\xC3\xA9");  // "éé", four bytes
  parent.ClearNotifications();
  SendMessageA(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(WindowText(edit), "a\xC3\xA9");
  EXPECT_EQ(parent.Of(EN_MAXTEXT).size(), 1u);
  EXPECT_EQ(parent.Of(EN_CHANGE).size(), 1u);
}

// Read-only edits copy but never change; password edits take text in but never let it out.
TEST_F(EditClipboard, ReadOnlyAndPasswordEditsRefuseWhatTheyMust) {
  struct Case {
    DWORD style;
    UINT message;
    const char* text;
    const char* clipboard;
  };
  const Case cases[] = {
      {ES_READONLY, WM_COPY, "secret", "cre"},
      {ES_READONLY, WM_CUT, "secret", "unchanged"},
      {ES_READONLY, WM_PASTE, "secret", "unchanged"},
      {ES_READONLY, WM_CLEAR, "secret", "unchanged"},
      {ES_PASSWORD, WM_COPY, "secret", "unchanged"},
      {ES_PASSWORD, WM_CUT, "secret", "unchanged"},
      {ES_PASSWORD, WM_PASTE, "seunchangedt", "unchanged"},
      {ES_PASSWORD, WM_CLEAR, "set", "unchanged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "style " << c.style << " message " << c.message);
    HWND field = parent.Add("Edit", "secret", ES_AUTOHSCROLL | c.style, {10, 40, 210, 61}, 7);
    SetClipboardText(parent.hwnd(), "unchanged");
    Select(field, 2, 5);
    EXPECT_EQ(SendMessageA(field, c.message, 0, 0), 0);
    EXPECT_EQ(WindowText(field), c.text);
    EXPECT_EQ(ClipboardText(), c.clipboard);
    DestroyWindow(field);
  }
  // A read-only edit keeps the undo step it had but will not take it.
  SetWindowTextA(edit, "");
  input::TypeText("abc");
  Pump();
  SendMessageA(edit, EM_SETREADONLY, TRUE, 0);
  EXPECT_EQ(SendMessageA(edit, EM_UNDO, 0, 0), FALSE);
  EXPECT_EQ(WindowText(edit), "abc");
}

// The same number of characters looks the same whatever they are, and the caret and the
// mouse still find their places between them.
TEST_F(EditClipboard, APasswordEditShowsBulletsOnly) {
  HWND narrow = parent.Add("Edit", "ii\xC3\xA9", ES_PASSWORD, {10, 40, 110, 61}, 7, WS_EX_CLIENTEDGE);
  HWND wide = parent.Add("Edit", "WWW", ES_PASSWORD, {10, 70, 110, 91}, 8, WS_EX_CLIENTEDGE);
  HWND plain = parent.Add("Edit", "WWW", 0, {10, 100, 110, 121}, 9, WS_EX_CLIENTEDGE);
  Pump();
  const input::Pixels a = input::ReadWindowPixels(narrow);
  EXPECT_EQ(a.bgrx, input::ReadWindowPixels(wide).bgrx);
  EXPECT_NE(a.bgrx, input::ReadWindowPixels(plain).bgrx);
  int inked = 0;
  for (std::uint32_t pixel : a.bgrx) inked += (pixel & 0xFF) < 0x80 ? 1 : 0;
  EXPECT_GT(inked, 20) << "the bullets are drawn";
  // Clicking past the bullets puts the caret after the last character (a two-byte one).
  input::Click(ScreenPoint(narrow, 95, 10));
  Pump();
  DWORD start = 0, end = 0;
  SendMessageA(narrow, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 4u);
  input::PressKey(VK_LEFT);
  Pump();
  SendMessageA(narrow, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 2u);
}

TEST_F(EditClipboard, OneLevelOfUndoThatRedoesWhenRepeated) {
  EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0));
  input::TypeText("photo");
  Pump();
  EXPECT_TRUE(SendMessageA(edit, EM_CANUNDO, 0, 0));
  // A run of typing is one step.
  parent.ClearNotifications();
  PressWith(VK_CONTROL, 'Z');
  EXPECT_EQ(WindowText(edit), "");
  EXPECT_EQ(parent.Of(EN_CHANGE).size(), 1u);
  PressWith(VK_CONTROL, 'Z');
  EXPECT_EQ(WindowText(edit), "photo");
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{5, 5}));

  // Moving the caret ends the run: only the new letters go.
  input::PressKey(VK_HOME);
  input::TypeText("my ");
  Pump();
  EXPECT_EQ(SendMessageA(edit, WM_UNDO, 0, 0), TRUE);
  EXPECT_EQ(WindowText(edit), "photo");

  // A cut comes back with its selection.
  Select(edit, 0, 3);
  SendMessageA(edit, WM_CUT, 0, 0);
  EXPECT_EQ(WindowText(edit), "to");
  SendMessageA(edit, EM_UNDO, 0, 0);
  EXPECT_EQ(WindowText(edit), "photo");
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 3}));

  // Backspace is a step of its own, and so is a paste (of what the cut left on the clipboard).
  input::PressKey(VK_END);
  input::PressKey(VK_BACK);
  Pump();
  EXPECT_EQ(WindowText(edit), "phot");
  SendMessageA(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(WindowText(edit), "photpho");
  SendMessageA(edit, WM_UNDO, 0, 0);
  EXPECT_EQ(WindowText(edit), "phot");

  // What the program sets is not the user's to undo; nor an EM_REPLACESEL it marks so.
  SetWindowTextA(edit, "set by the program");
  EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0));
  EXPECT_EQ(SendMessageA(edit, EM_UNDO, 0, 0), FALSE);
  SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("> "));
  EXPECT_TRUE(SendMessageA(edit, EM_CANUNDO, 0, 0));
  SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("> "));
  EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0));
  input::TypeText("x");
  Pump();
  SendMessageA(edit, EM_EMPTYUNDOBUFFER, 0, 0);
  EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0));
  EXPECT_EQ(WindowText(edit), "> > xset by the program");
}

TEST_F(EditClipboard, TheUsersSelectionIsOfferedAsPrimary) {
  SetWindowTextA(edit, "beach sunset");
  // Keyboard selection.
  input::PressKey(VK_HOME);
  PressWith(VK_SHIFT, VK_RIGHT);
  PressWith(VK_SHIFT, VK_RIGHT);
  EXPECT_EQ(platform::ReadPrimaryText(), "be");
  // A program's selection is not the user's: PRIMARY keeps what the user chose.
  Select(edit, 6, 12);
  EXPECT_EQ(platform::ReadPrimaryText(), "be");
  // A double click selects a word, a drag what it covers.
  input::DoubleClick(ScreenPoint(edit, 8, 10));
  Pump();
  EXPECT_EQ(platform::ReadPrimaryText(), "beach");
  PressWith(VK_CONTROL, 'A');
  EXPECT_EQ(platform::ReadPrimaryText(), "beach sunset");
  // A click that leaves no selection gives PRIMARY up.
  input::Click(ScreenPoint(edit, 190, 10));
  Pump();
  EXPECT_EQ(platform::ReadPrimaryText(), std::nullopt);

  // A password edit offers nothing.
  HWND password = parent.Add("Edit", "hunter2", ES_PASSWORD, {10, 40, 210, 61}, 7, WS_EX_CLIENTEDGE);
  SetFocus(password);
  PressWith(VK_CONTROL, 'A');
  EXPECT_EQ(platform::ReadPrimaryText(), std::nullopt);
}

TEST_F(EditClipboard, AMiddleClickPastesPrimaryAtThePointer) {
  HWND source = parent.Add("Edit", "ab /tmp/x.png", 0, {10, 40, 210, 61}, 7, WS_EX_CLIENTEDGE);
  SetWindowTextA(edit, "iiii");
  SetFocus(source);
  input::PressKey(VK_END);
  for (int i = 0; i < 10; ++i) PressWith(VK_SHIFT, VK_LEFT);
  ASSERT_EQ(platform::ReadPrimaryText(), "/tmp/x.png");

  input::Click(ScreenPoint(edit, 190, 10), platform::input::Button::Middle);
  Pump();
  EXPECT_EQ(WindowText(edit), "iiii/tmp/x.png");
  EXPECT_EQ(GetFocus(), edit);
  input::Click(ScreenPoint(edit, 3, 10), platform::input::Button::Middle);
  Pump();
  EXPECT_EQ(WindowText(edit), "/tmp/x.pngiiii/tmp/x.png");
  // The source keeps its selection and its text.
  EXPECT_EQ(WindowText(source), "ab /tmp/x.png");

  SendMessageA(edit, EM_SETREADONLY, TRUE, 0);
  input::Click(ScreenPoint(edit, 3, 10), platform::input::Button::Middle);
  Pump();
  EXPECT_EQ(WindowText(edit), "/tmp/x.pngiiii/tmp/x.png");
}

}  // namespace
