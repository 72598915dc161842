// Modal dialogs driven through the testing API's keyboard and mouse: the tab order, Enter and
// Escape, mnemonics, the owner's disabling, the dialog font and creation failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialog_test_support.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window_query.h"

namespace dialogs_test {
namespace {

using platform::testing::PressKey;

class ModalDialogTest : public HeadlessTest {};

TEST_F(ModalDialogTest, TabWalksEnabledVisibleTabStopsAndWraps) {
  DialogRun run;
  std::vector<int> focus;
  auto record = [&](HWND) { focus.push_back(FocusId()); };
  run.script.Then([&](HWND d) { record(d); PressKey(VK_TAB); })
      .Then([&](HWND d) { record(d); PressKey(VK_TAB); })
      .Then([&](HWND d) { record(d); PressKey(VK_TAB); })
      .Then([&](HWND d) { record(d); PressKey(VK_TAB); })
      .Then([&](HWND d) { record(d); PressShiftTab(); })
      .Then([&](HWND d) { ReleaseShift(); record(d); PressShiftTab(); })
      .Then([&](HWND d) { ReleaseShift(); record(d); PressKey(VK_ESCAPE); });

  EXPECT_EQ(RunTestDialog(run), IDCANCEL);
  // The disabled button and the hidden edit are skipped; Shift+Tab walks back over the wrap.
  EXPECT_EQ(focus, (std::vector<int>{kNameEdit, kCheck, IDOK, IDCANCEL, kNameEdit, IDCANCEL, IDOK}));
}

TEST_F(ModalDialogTest, EnterAndEscapeEndTheDialog) {
  struct Case {
    const char* name;
    std::vector<UINT> keys_before;  // pressed in steps of their own
    UINT final_key;
    INT_PTR expected;
  };
  const Case cases[] = {
      {"Enter in the edit presses the default button", {}, VK_RETURN, IDOK},
      {"Enter on a focused push button presses that one", {VK_TAB, VK_TAB, VK_TAB}, VK_RETURN, IDCANCEL},
      {"Enter on the check box presses the default button", {VK_TAB}, VK_RETURN, IDOK},
      {"Escape cancels from anywhere", {VK_TAB}, VK_ESCAPE, IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogRun run;
    for (UINT key : c.keys_before) run.script.Then([key](HWND) { PressKey(key); });
    run.script.Then([&](HWND) { PressKey(c.final_key); });
    EXPECT_EQ(RunTestDialog(run), c.expected);
    const std::pair<int, int> click{static_cast<int>(c.expected), BN_CLICKED};
    EXPECT_NE(std::find(run.commands.begin(), run.commands.end(), click), run.commands.end());
  }
}

TEST_F(ModalDialogTest, EnterFollowsTheDefaultButtonSetWithDmSetDefId) {
  DialogRun run;
  LRESULT before = 0, after = 0;
  run.script.Then([&](HWND d) {
    before = SendMessageA(d, DM_GETDEFID, 0, 0);
    SendMessageA(d, DM_SETDEFID, IDCANCEL, 0);
    after = SendMessageA(d, DM_GETDEFID, 0, 0);
    PressKey(VK_RETURN);
  });
  EXPECT_EQ(RunTestDialog(run), IDCANCEL);
  EXPECT_EQ(before, MAKELONG(IDOK, DC_HASDEFID));
  EXPECT_EQ(after, MAKELONG(IDCANCEL, DC_HASDEFID));
}

TEST_F(ModalDialogTest, FocusedPushButtonTakesTheDefaultLook) {
  DialogRun run;
  LRESULT ok_on_edit = 0, ok_on_cancel = 0, cancel_on_cancel = 0;
  auto code = [](HWND d, int id) { return SendMessageA(GetDlgItem(d, id), WM_GETDLGCODE, 0, 0); };
  // Keys go to the window that has the focus when they are injected: one Tab per step.
  run.script.Then([&](HWND d) {
    ok_on_edit = code(d, IDOK);
    PressKey(VK_TAB);
  });
  run.script.Then([](HWND) { PressKey(VK_TAB); });
  run.script.Then([](HWND) { PressKey(VK_TAB); });
  run.script.Then([&](HWND d) {
    ok_on_cancel = code(d, IDOK);
    cancel_on_cancel = code(d, IDCANCEL);
    PressKey(VK_ESCAPE);
  });
  RunTestDialog(run);
  EXPECT_TRUE(ok_on_edit & DLGC_DEFPUSHBUTTON);
  EXPECT_TRUE(ok_on_cancel & DLGC_UNDEFPUSHBUTTON);
  EXPECT_TRUE(cancel_on_cancel & DLGC_DEFPUSHBUTTON);
}

TEST_F(ModalDialogTest, OwnerIsDisabledWhileModalAndActiveAgainAfter) {
  HWND owner = CreateOwner();
  ASSERT_NE(owner, nullptr);
  SetActiveWindow(owner);
  DialogRun run;
  BOOL owner_enabled_inside = TRUE;
  HWND active_inside = nullptr, dialog = nullptr;
  run.script.Then([&](HWND d) {
    dialog = d;
    owner_enabled_inside = IsWindowEnabled(owner);
    active_inside = GetActiveWindow();
    PressKey(VK_RETURN);
  });
  EXPECT_EQ(RunTestDialog(run, owner), IDOK);
  EXPECT_FALSE(owner_enabled_inside);
  EXPECT_EQ(active_inside, dialog);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(ModalDialogTest, InitDialogGetsTheFirstTabStopAndTheParameterAndDialogUsesTheGuiFont) {
  DialogRun run;
  HFONT dialog_font = nullptr, edit_font = nullptr;
  HWND first_tab_stop = nullptr;
  run.script.Then([&](HWND d) {
    first_tab_stop = GetDlgItem(d, kNameEdit);
    dialog_font = reinterpret_cast<HFONT>(SendMessageA(d, WM_GETFONT, 0, 0));
    edit_font = reinterpret_cast<HFONT>(SendDlgItemMessageA(d, kNameEdit, WM_GETFONT, 0, 0));
    PressKey(VK_ESCAPE);
  });
  RunTestDialog(run);
  EXPECT_EQ(run.init_wparam, reinterpret_cast<WPARAM>(first_tab_stop));
  EXPECT_EQ(run.init_lparam, reinterpret_cast<LPARAM>(&run));
  EXPECT_EQ(dialog_font, GetStockObject(DEFAULT_GUI_FONT));
  EXPECT_EQ(edit_font, GetStockObject(DEFAULT_GUI_FONT));
}

TEST_F(ModalDialogTest, EndDialogDuringInitReturnsAtOnceWithoutDisablingTheOwner) {
  HWND owner = CreateOwner();
  DialogRun run;
  run.end_in_init = true;
  EXPECT_EQ(RunTestDialog(run, owner), 7);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(ModalDialogTest, AControlOfAnUnknownClassFailsTheWholeDialog) {
  platform::dialogs::DialogTemplate broken = TestTemplate();
  broken.items.push_back({.class_name = "NoSuchClass", .id = 300, .place = {0, 0, 10, 10}});
  const std::size_t windows_before = platform::window::TopLevelWindows().size();
  DialogRun run;
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &broken, nullptr, RecordingDialogProc,
                                    reinterpret_cast<LPARAM>(&run)),
            -1);
  EXPECT_EQ(platform::window::TopLevelWindows().size(), windows_before);
  broken.style |= DS_NOFAILCREATE;
  run.script.Then([](HWND) { PressKey(VK_RETURN); });
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &broken, nullptr, RecordingDialogProc,
                                    reinterpret_cast<LPARAM>(&run)),
            IDOK);
}

TEST_F(ModalDialogTest, MnemonicsReachTheirControls) {
  DialogRun run;
  int focus_after_label = 0;
  LRESULT check_after = BST_UNCHECKED;
  run.script.Then([&](HWND) { PressKey(VK_TAB); })  // to the check box, which takes no text
      .Then([&](HWND) { platform::testing::TypeText("n"); })
      .Then([&](HWND) {
        focus_after_label = FocusId();  // the label hands the focus to the edit after it
        PressKey(VK_TAB);
      })
      .Then([&](HWND) { platform::testing::TypeText("C"); })
      .Then([&](HWND d) {
        check_after = SendDlgItemMessageA(d, kCheck, BM_GETCHECK, 0, 0);
        PressKey(VK_ESCAPE);
      });
  RunTestDialog(run);
  EXPECT_EQ(focus_after_label, kNameEdit);
  EXPECT_EQ(check_after, static_cast<LRESULT>(BST_CHECKED));
}

// Alt+`key` as a display backend delivers it: the keys, and on the press the text that the
// keyboard layout says the key types, which must never reach the focused control.
void PressAlt(UINT key) {
  using namespace platform::testing;
  KeyDown(VK_MENU);
  KeyDown(key);
  if (key >= 'A' && key <= 'Z') TypeText(std::string(1, static_cast<char>(key - 'A' + 'a')));
  KeyUp(key);
  KeyUp(VK_MENU);
}

// The clicks among the commands a dialog heard (the edit's focus notifications left out).
std::vector<std::pair<int, int>> Clicks(const std::vector<std::pair<int, int>>& commands) {
  std::vector<std::pair<int, int>> clicks;
  for (const auto& command : commands) {
    if (command.second == BN_CLICKED) clicks.push_back(command);
  }
  return clicks;
}

TEST_F(ModalDialogTest, AltWithAMnemonicPressesItsControlAndNeverTypesIntoTheEdit) {
  struct Case {
    const char* what;
    bool tab_first;  // from the edit to the check box before the key
    UINT key;
    INT_PTR result;  // the dialog's end; IDCANCEL from the Escape that follows when it stays up
    int focus;       // the focus after the key, while the dialog is up
    LRESULT check;
    std::vector<std::pair<int, int>> clicks;  // before the closing Escape
  };
  const std::pair<int, int> check_clicked{kCheck, BN_CLICKED};
  const Case cases[] = {
      {"a check box takes the focus, toggles and notifies", false, 'C', IDCANCEL, kCheck,
       BST_CHECKED, {check_clicked}},
      {"a label hands the focus to the tab stop after it", true, 'N', IDCANCEL, kNameEdit,
       BST_UNCHECKED, {}},
      {"a push button is clicked", false, 'O', IDOK, 0, BST_UNCHECKED, {{IDOK, BN_CLICKED}}},
      {"a disabled button is left alone", false, 'D', IDCANCEL, kNameEdit, BST_UNCHECKED, {}},
      {"a letter no control shows does nothing", false, 'X', IDCANCEL, kNameEdit, BST_UNCHECKED, {}},
      {"Alt+F4 closes the dialog as its close box does", false, VK_F4, IDCANCEL, 0, BST_UNCHECKED,
       {{IDCANCEL, BN_CLICKED}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DialogRun run;
    int focus = 0;
    LRESULT check = -1;
    char text[32] = "unchanged";
    std::vector<std::pair<int, int>> clicks;
    if (c.tab_first) run.script.Then([](HWND) { PressKey(VK_TAB); });
    run.script.Then([&](HWND) { PressAlt(c.key); })
        .Then([&](HWND d) {
          focus = FocusId();
          check = SendDlgItemMessageA(d, kCheck, BM_GETCHECK, 0, 0);
          GetDlgItemTextA(d, kNameEdit, text, sizeof text);
          clicks = Clicks(run.commands);
          PressKey(VK_ESCAPE);
        });
    EXPECT_EQ(RunTestDialog(run), c.result);
    if (c.result == IDCANCEL && c.focus != 0) {
      EXPECT_EQ(focus, c.focus);
      EXPECT_EQ(check, c.check);
      EXPECT_STREQ(text, "");
      EXPECT_EQ(clicks, c.clicks);
    } else {
      EXPECT_EQ(Clicks(run.commands), c.clicks) << "the key ended the dialog";
    }
  }
}

TEST_F(ModalDialogTest, TypingReachesTheEditAgainOnceAltIsReleased) {
  DialogRun run;
  char text[32] = "unchanged";
  run.script.Then([](HWND) { PressAlt('X'); })
      .Then([](HWND) { platform::testing::TypeText("Ada"); })
      .Then([&](HWND d) {
        GetDlgItemTextA(d, kNameEdit, text, sizeof text);
        PressKey(VK_ESCAPE);
      });
  RunTestDialog(run);
  EXPECT_STREQ(text, "Ada");
}

TEST_F(ModalDialogTest, ClickingCancelWithTheMouseEndsTheDialog) {
  DialogRun run;
  run.script.Then([](HWND d) {
    RECT r;
    GetWindowRect(GetDlgItem(d, IDCANCEL), &r);
    platform::testing::Click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  });
  EXPECT_EQ(RunTestDialog(run), IDCANCEL);
}

TEST_F(ModalDialogTest, CloseAsksForCancel) {
  DialogRun run;
  run.script.Then([](HWND d) { PostMessageA(d, WM_CLOSE, 0, 0); });
  EXPECT_EQ(RunTestDialog(run), IDCANCEL);
}

TEST_F(ModalDialogTest, TypedTextReachesTheEditAndItemHelpersReadIt) {
  DialogRun run;
  char text[32] = "unchanged";
  run.script.Then([](HWND) { platform::testing::TypeText("Ada"); })
      .Then([&](HWND d) {
        GetDlgItemTextA(d, kNameEdit, text, sizeof text);
        PressKey(VK_RETURN);
      });
  EXPECT_EQ(RunTestDialog(run), IDOK);
  EXPECT_STREQ(text, "Ada");
}

TEST_F(ModalDialogTest, ClientAreaHasTheTemplateSizeInDialogUnitsAndIsCentred) {
  DialogRun run;
  RECT client{}, window{}, in_pixels{0, 0, 200, 80};
  run.script.Then([&](HWND d) {
    GetClientRect(d, &client);
    GetWindowRect(d, &window);
    MapDialogRect(d, &in_pixels);
    PressKey(VK_ESCAPE);
  });
  RunTestDialog(run);
  EXPECT_EQ(client.right, in_pixels.right);
  EXPECT_EQ(client.bottom, in_pixels.bottom);
  EXPECT_GT(in_pixels.right, 200);  // a dialog unit is more than a pixel with the GUI font
  EXPECT_NEAR((window.left + window.right) / 2, 1024 / 2, 1);
  EXPECT_NEAR((window.top + window.bottom) / 2, 768 / 2, 1);
}

TEST_F(ModalDialogTest, QuitMessageEndsTheDialogAndIsKeptForTheOuterLoop) {
  DialogRun run;
  run.script.Then([](HWND) { PostQuitMessage(3); });
  EXPECT_EQ(RunTestDialog(run), IDCANCEL);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
}

}  // namespace
}  // namespace dialogs_test
