// How the controls look: a few of them compared with a stored reference picture, and a
// screenshot of a dialog-like window holding every control (with a combo box's drop-down open)
// written to the build folder for a person to look at.
#include <gtest/gtest.h>

#include "controls_test_support.h"
#include "tests/support/reference_image.h"

namespace {

using namespace controls_test;
using vellumark::testsupport::MatchesReference;
using vellumark::testsupport::OutputPath;
using platform::testing::Pixels;

void SetFont(HWND control) {
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
}

void AddStrings(HWND control, UINT message, std::initializer_list<const char*> items) {
  for (const char* item : items) SendMessageA(control, message, 0, reinterpret_cast<LPARAM>(item));
}

HWND MakeToolbar(Parent& parent, RECT rect) {
  HWND toolbar = parent.Add("ToolbarWindow32", "", TBSTYLE_FLAT | CCS_NODIVIDER, rect, 1184);
  TBADDBITMAP hist{HINST_COMMCTRL, IDB_HIST_SMALL_COLOR};
  TBADDBITMAP view{HINST_COMMCTRL, IDB_VIEW_SMALL_COLOR};
  const auto h = static_cast<int>(SendMessageA(toolbar, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&hist)));
  const auto v = static_cast<int>(SendMessageA(toolbar, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&view)));
  TBBUTTON buttons[6] = {};
  const int images[6] = {h + HIST_BACK, v + VIEW_PARENTFOLDER, 0, v + VIEW_NEWFOLDER, v + VIEW_LIST, v + VIEW_DETAILS};
  for (int i = 0; i < 6; ++i) {
    buttons[i].iBitmap = images[i];
    buttons[i].idCommand = 100 + i;
    buttons[i].fsState = i == 3 ? 0 : TBSTATE_ENABLED;  // one disabled
    buttons[i].fsStyle = i == 2 ? TBSTYLE_SEP : TBSTYLE_BUTTON;
  }
  buttons[4].fsState |= TBSTATE_CHECKED;
  SendMessageA(toolbar, TB_ADDBUTTONSA, 6, reinterpret_cast<LPARAM>(buttons));
  return toolbar;
}

// Push buttons (one default, one disabled), check boxes (ticked, focused, disabled), labels in
// three alignments, an edit, a list box with a selection, a closed combo box and a toolbar.
TEST(Look, ControlsMatchTheReferencePicture) {
  Parent parent({100, 100, 420, 330});
  HWND open = parent.Add("Button", "&Open", BS_DEFPUSHBUTTON, {230, 190, 305, 213}, IDOK);
  parent.Add("Button", "Cancel", BS_PUSHBUTTON, {150, 190, 225, 213}, IDCANCEL);
  parent.Add("Button", "Help", BS_PUSHBUTTON | WS_DISABLED, {70, 190, 145, 213}, 9);
  HWND preview = parent.Add("Button", "&Preview", BS_AUTOCHECKBOX, {10, 10, 150, 30}, 6001);
  parent.Add("Button", "Read only", BS_AUTOCHECKBOX | WS_DISABLED, {10, 32, 150, 52}, 1040);
  parent.Add("Static", "Left label", SS_LEFT, {160, 10, 310, 26}, 1);
  parent.Add("Static", "Centred", SS_CENTER, {160, 28, 310, 44}, 2);
  parent.Add("Static", "Right, &Mnemonic", SS_RIGHT, {160, 46, 310, 62}, 3);
  HWND edit = parent.Add("Edit", "photo.jpg", ES_AUTOHSCROLL, {10, 60, 150, 81}, 1152, WS_EX_CLIENTEDGE);
  HWND list = parent.Add("ListBox", "", LBS_NOTIFY, {10, 88, 150, 170}, 1120, WS_EX_CLIENTEDGE);
  HWND combo = parent.Add("ComboBox", "", CBS_DROPDOWNLIST, {160, 70, 310, 200}, 1136);
  HWND toolbar = MakeToolbar(parent, {160, 110, 310, 136});
  for (HWND c : {open, preview, edit, list, combo, toolbar}) SetFont(c);
  AddStrings(list, LB_ADDSTRING, {"Folder", "beach.jpg", "sunset.png"});
  SendMessageA(list, LB_SETCURSEL, 1, 0);
  AddStrings(combo, CB_ADDSTRING, {"Pictures (*.jpg)", "All files (*.*)"});
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  SendMessageA(preview, BM_SETCHECK, BST_CHECKED, 0);
  SetFocus(preview);
  Pump();
  EXPECT_TRUE(MatchesReference(platform::testing::ReadWindowPixels(parent.hwnd()), "platform_controls", "controls", 8));
}

// Every control in one window, with the combo box open, saved for a person to judge.
TEST(Look, ScreenshotOfEveryControl) {
  Parent parent({40, 40, 520, 360});
  parent.Add("Static", "Look &in:", SS_LEFT | SS_CENTERIMAGE, {10, 10, 70, 31}, 1091);
  HWND folders = parent.Add("ComboBox", "", CBS_DROPDOWNLIST, {75, 10, 300, 200}, 1137);
  MakeToolbar(parent, {310, 8, 470, 34});
  HWND list = parent.Add("ListBox", "", LBS_NOTIFY | WS_VSCROLL, {10, 40, 300, 200}, 1120, WS_EX_CLIENTEDGE);
  HWND pane = parent.Add("Static", "", SS_BITMAP | SS_CENTERIMAGE, {310, 70, 470, 200}, 6003);
  parent.Add("Button", "&Preview", BS_AUTOCHECKBOX, {310, 44, 470, 64}, 6001);
  parent.Add("Static", "File &name:", SS_LEFT | SS_CENTERIMAGE, {10, 210, 90, 231}, 1090);
  HWND name = parent.Add("Edit", "", ES_AUTOHSCROLL, {95, 210, 300, 231}, 1152, WS_EX_CLIENTEDGE);
  parent.Add("Static", "Files of &type:", SS_LEFT | SS_CENTERIMAGE, {10, 240, 90, 261}, 1089);
  HWND types = parent.Add("ComboBox", "", CBS_DROPDOWNLIST, {95, 240, 300, 340}, 1136);
  parent.Add("Button", "Open as &read-only", BS_AUTOCHECKBOX | WS_DISABLED, {95, 268, 300, 288}, 1040);
  parent.Add("Button", "&Open", BS_DEFPUSHBUTTON, {310, 210, 395, 233}, IDOK);
  parent.Add("Button", "Cancel", BS_PUSHBUTTON, {310, 240, 395, 263}, IDCANCEL);
  parent.Add("Static", "Centred text in a label", SS_CENTER, {10, 295, 300, 311}, 4);

  AddStrings(folders, CB_ADDSTRING, {"Desktop", "Documents", "Pictures", "Holidays 2024"});
  SendMessageA(folders, CB_SETCURSEL, 2, 0);
  for (int i = 0; i < 30; ++i) {
    const std::string item = "picture_" + std::to_string(i) + (i % 3 ? ".jpg" : ".png");
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  SendMessageA(list, LB_SETCURSEL, 12, 0);
  SendMessageA(list, LB_SETTOPINDEX, 8, 0);
  AddStrings(types, CB_ADDSTRING, {"Pictures (*.jpg;*.png;*.bmp)", "All files (*.*)"});
  SendMessageA(types, CB_SETCURSEL, 0, 0);
  SetFocus(name);
  platform::testing::TypeText("Ünïcödé name, typed.jpg");
  Pump();
  // The pane paints nothing of its own: its owner draws a sunken frame into it.
  HDC dc = GetDC(pane);
  RECT r;
  GetClientRect(pane, &r);
  const RECT sides[4] = {{0, 0, r.right, 1}, {0, 0, 1, r.bottom}, {0, r.bottom - 1, r.right, r.bottom},
                         {r.right - 1, 0, r.right, r.bottom}};
  for (int i = 0; i < 4; ++i) FillRect(dc, &sides[i], GetSysColorBrush(i < 2 ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
  ReleaseDC(pane, dc);

  // Open the folder combo box and paste its drop-down (a window of its own) into the picture.
  platform::testing::Click(Centre(folders));
  Pump();
  RECT field;
  GetWindowRect(folders, &field);
  HWND drop = WindowFromPoint(POINT{field.left + 10, field.bottom + 5});
  ASSERT_NE(drop, nullptr);
  Pixels window = platform::testing::ReadWindowPixels(parent.hwnd());
  const Pixels popup = platform::testing::ReadWindowPixels(drop);
  POINT at{0, 0};
  ClientToScreen(drop, &at);
  ScreenToClient(parent.hwnd(), &at);
  for (int y = 0; y < popup.height; ++y) {
    for (int x = 0; x < popup.width; ++x) {
      if (at.x + x < window.width && at.y + y < window.height) {
        window.bgrx[static_cast<std::size_t>(at.y + y) * window.width + at.x + x] = popup.At(x, y);
      }
    }
  }
  const std::string path = OutputPath("controls_screenshot.png");
  EXPECT_TRUE(platform::testing::SavePng(window, path)) << path;
}

}  // namespace
