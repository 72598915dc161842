// A dialog holding every kind of control, saved as a PNG for a person to look at, with a few
// checks that it is laid out and drawn as a dialog.
#include <gtest/gtest.h>

#include "dialog_test_support.h"

namespace dialogs_test {
namespace {

using platform::dialogs::DialogTemplate;

DialogTemplate AllControls() {
  return {.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | WS_VISIBLE,
          .title = "Every control",
          .place = {0, 0, 260, 172},
          .items = {
              {.class_name = "ToolbarWindow32", .id = 1184,
               .style = CCS_NORESIZE | CCS_NODIVIDER | TBSTYLE_FLAT,
               .place = {150, 4, 104, 16}},
              {.class_name = "Static", .text = "Look &in:", .id = -1, .style = SS_LEFT,
               .place = {7, 8, 40, 8}},
              {.class_name = "ComboBox", .id = 1137,
               .style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, .place = {50, 6, 96, 80}},
              {.class_name = "ListBox", .id = 1120,
               .style = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, .place = {7, 24, 140, 70}},
              {.class_name = "Static", .id = 6003,
               .style = SS_BITMAP | SS_CENTERIMAGE | SS_SUNKEN, .place = {154, 24, 99, 70}},
              {.class_name = "Static", .text = "File &name:", .id = -1, .style = SS_LEFT,
               .place = {7, 102, 44, 8}},
              {.class_name = "Edit", .text = "photo.jpg", .id = 1152,
               .style = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, .place = {54, 100, 140, 12}},
              {.class_name = "Static", .text = "Left", .id = -1, .style = SS_LEFT,
               .place = {7, 118, 60, 8}},
              {.class_name = "Static", .text = "Centre", .id = -1, .style = SS_CENTER,
               .place = {70, 118, 60, 8}},
              {.class_name = "Static", .text = "Right", .id = -1, .style = SS_RIGHT,
               .place = {133, 118, 60, 8}},
              {.class_name = "Button", .text = "&Preview", .id = 6001,
               .style = BS_AUTOCHECKBOX | WS_TABSTOP, .place = {7, 132, 60, 10}},
              {.class_name = "Button", .text = "&Read only", .id = 1040,
               .style = BS_AUTOCHECKBOX | WS_TABSTOP | WS_DISABLED, .place = {70, 132, 60, 10}},
              {.class_name = "Button", .text = "&Help", .id = 1038,
               .style = WS_TABSTOP | WS_DISABLED, .place = {7, 152, 50, 14}},
              {.class_name = "Button", .text = "&Open", .id = IDOK,
               .style = BS_DEFPUSHBUTTON | WS_TABSTOP, .place = {148, 152, 50, 14}},
              {.class_name = "Button", .text = "Cancel", .id = IDCANCEL, .style = WS_TABSTOP,
               .place = {203, 152, 50, 14}},
          }};
}

void FillControls(HWND dialog) {
  for (const char* item : {"Desktop", "Documents", "Pictures"}) {
    SendDlgItemMessageA(dialog, 1137, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  SendDlgItemMessageA(dialog, 1137, CB_SETCURSEL, 2, 0);
  for (const char* item : {"holiday", "beach.jpg", "dunes.png", "harbour.bmp", "lighthouse.tif",
                           "map.png", "sunset.jpg", "tide.jpg"}) {
    SendDlgItemMessageA(dialog, 1120, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  SendDlgItemMessageA(dialog, 1120, LB_SETCURSEL, 1, 0);
  SendDlgItemMessageA(dialog, 6001, BM_SETCHECK, BST_CHECKED, 0);

  HWND toolbar = GetDlgItem(dialog, 1184);
  SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  TBADDBITMAP history{HINST_COMMCTRL, IDB_HIST_SMALL_COLOR};
  const auto first_history = static_cast<int>(SendMessageA(toolbar, TB_ADDBITMAP, 5, reinterpret_cast<LPARAM>(&history)));
  TBADDBITMAP view{HINST_COMMCTRL, IDB_VIEW_SMALL_COLOR};
  const auto first_view = static_cast<int>(SendMessageA(toolbar, TB_ADDBITMAP, 12, reinterpret_cast<LPARAM>(&view)));
  TBBUTTON buttons[] = {
      {first_history + HIST_BACK, 1, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
      {first_view + VIEW_PARENTFOLDER, 2, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
      {first_view + VIEW_NEWFOLDER, 3, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
      {first_view + VIEW_LIST, 4, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
  };
  SendMessageA(toolbar, TB_ADDBUTTONSA, 4, reinterpret_cast<LPARAM>(buttons));
}

INT_PTR CALLBACK QuietProc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

class DialogScreenshotTest : public HeadlessTest {};

TEST_F(DialogScreenshotTest, EveryControlInOneDialog) {
  const DialogTemplate all = AllControls();
  HWND dialog = CreateDialogIndirectParamA(nullptr, &all, nullptr, QuietProc, 0);
  ASSERT_NE(dialog, nullptr);
  for (const auto& item : all.items) {
    if (item.id > 0) {
      EXPECT_NE(GetDlgItem(dialog, item.id), nullptr) << item.class_name;
    }
  }
  FillControls(dialog);
  InvalidateRect(dialog, nullptr, TRUE);
  platform::testing::PumpMessages();
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 1137);  // the first tab stop

  const platform::testing::Pixels pixels = platform::testing::ReadWindowPixels(dialog);
  EXPECT_TRUE(platform::testing::SavePng(pixels, VELLUMARK_BINARY_DIR "/dialog_all_controls.png"));
  ASSERT_GT(pixels.width, 300);
  EXPECT_EQ(pixels.ColorAt(1, pixels.height - 2), GetSysColor(COLOR_BTNFACE));
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace dialogs_test
