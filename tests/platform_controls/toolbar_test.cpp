// The toolbar: pictures from the standard strips and from the application's resource table,
// buttons added and inserted, the open-file dialog's "add a button at the end showing the last
// picture" sequence, and clicks reaching the parent as WM_COMMAND with the button's command.
#include <gtest/gtest.h>

#include "controls_test_support.h"
#include "platform/controls/resources.h"

namespace {

using namespace controls_test;
namespace input = platform::testing;

constexpr UINT kResourceId = 1168;
constexpr COLORREF kResourceColor = RGB(200, 30, 40);

TBBUTTON Button(int image, int command, BYTE state = TBSTATE_ENABLED, BYTE style = TBSTYLE_BUTTON) {
  TBBUTTON b{};
  b.iBitmap = image;
  b.idCommand = command;
  b.fsState = state;
  b.fsStyle = style;
  return b;
}

struct ToolbarFixture : ::testing::Test {
  Parent parent;
  HWND toolbar = parent.Add("ToolbarWindow32", "", TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE,
                            {10, 10, 300, 36}, 1184);
  void SetUp() override { SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0); }
  void TearDown() override { platform::controls::UnregisterBitmapResource(kResourceId); }

  LRESULT AddStandard(UINT_PTR id) {
    TBADDBITMAP add{HINST_COMMCTRL, id};
    return SendMessageA(toolbar, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&add));
  }
  LRESULT AddResource(UINT id) {
    TBADDBITMAP add{GetModuleHandleA(nullptr), id};
    return SendMessageA(toolbar, TB_ADDBITMAP, 1, reinterpret_cast<LPARAM>(&add));
  }
  int ImageCount() {
    return ImageList_GetImageCount(reinterpret_cast<HIMAGELIST>(SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0)));
  }
  POINT ButtonCentre(int index) {
    RECT r{};
    EXPECT_TRUE(SendMessageA(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)));
    return ScreenPoint(toolbar, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // Runs the open-file dialog's sequence: count the buttons, add picture 1168, insert a button
  // at the end that shows the last picture of the list.
  void AppendViewButton() {
    const auto n = static_cast<WPARAM>(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));
    AddResource(kResourceId);
    const int k = ImageCount();
    TBBUTTON b = Button(k - 1, static_cast<int>(kResourceId));
    ASSERT_TRUE(SendMessageA(toolbar, TB_INSERTBUTTONA, n, reinterpret_cast<LPARAM>(&b)));
  }
};

TEST_F(ToolbarFixture, PicturesComeFromTheStandardStripsAndTheResourceTable) {
  EXPECT_EQ(SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0), 0) << "no list before any picture";
  EXPECT_EQ(AddStandard(IDB_HIST_SMALL_COLOR), 0);
  EXPECT_EQ(AddStandard(IDB_VIEW_SMALL_COLOR), 5);
  EXPECT_EQ(ImageCount(), 5 + 12);
  EXPECT_EQ(AddStandard(1), -1) << "large strips are not offered";
  EXPECT_EQ(AddResource(kResourceId), -1) << "not in the application's resources";
  EXPECT_EQ(ImageCount(), 17);

  std::vector<std::uint32_t> red(16 * 16, 0x00C81E28);
  ASSERT_TRUE(platform::controls::RegisterBitmapResource(kResourceId, 16, 16, red));
  EXPECT_EQ(AddResource(kResourceId), 17);
  EXPECT_EQ(ImageCount(), 18);
  int width = 0, height = 0;
  ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0)), &width, &height);
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 16);
  EXPECT_FALSE(platform::controls::RegisterBitmapResource(kResourceId, 16, 16, {1, 2, 3}));
}

TEST_F(ToolbarFixture, InsertedButtonGoesAtTheEndWithTheLastPicture) {
  AddStandard(IDB_VIEW_SMALL_COLOR);
  TBBUTTON buttons[] = {Button(VIEW_PARENTFOLDER, 40961), Button(0, 0, 0, TBSTYLE_SEP),
                        Button(VIEW_NEWFOLDER, 40962)};
  ASSERT_TRUE(SendMessageA(toolbar, TB_ADDBUTTONSA, 3, reinterpret_cast<LPARAM>(buttons)));

  // Without picture 1168 the new button shows the toolbar's own last picture.
  AppendViewButton();
  ASSERT_EQ(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0), 4);
  TBBUTTON last{};
  ASSERT_TRUE(SendMessageA(toolbar, TB_GETBUTTON, 3, reinterpret_cast<LPARAM>(&last)));
  EXPECT_EQ(last.idCommand, 1168);
  EXPECT_EQ(last.iBitmap, 11);
  EXPECT_EQ(last.fsState, TBSTATE_ENABLED);
  EXPECT_EQ(SendMessageA(toolbar, TB_COMMANDTOINDEX, 40962, 0), 2) << "the others stay in place";

  // With it, the new button shows that picture: its colour appears in the button's middle.
  std::vector<std::uint32_t> red(16 * 16, 0x00C81E28);
  ASSERT_TRUE(platform::controls::RegisterBitmapResource(kResourceId, 16, 16, red));
  AppendViewButton();
  ASSERT_TRUE(SendMessageA(toolbar, TB_GETBUTTON, 4, reinterpret_cast<LPARAM>(&last)));
  EXPECT_EQ(last.iBitmap, 12);
  Pump();
  RECT r{};
  SendMessageA(toolbar, TB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&r));
  const platform::testing::Pixels pixels = platform::testing::ReadWindowPixels(toolbar);
  EXPECT_EQ(pixels.ColorAt((r.left + r.right) / 2, (r.top + r.bottom) / 2), kResourceColor);
}

TEST_F(ToolbarFixture, AClickSendsTheCommandToTheParent) {
  AddStandard(IDB_VIEW_SMALL_COLOR);
  TBBUTTON buttons[] = {Button(VIEW_PARENTFOLDER, 40961), Button(VIEW_NEWFOLDER, 40962, 0)};
  SendMessageA(toolbar, TB_ADDBUTTONSA, 2, reinterpret_cast<LPARAM>(buttons));
  AppendViewButton();
  Pump();

  input::Click(ButtonCentre(2));
  input::Click(ButtonCentre(1));  // disabled
  Pump();
  EXPECT_EQ(parent.Notifications(), (std::vector<Notification>{{1168, 0, toolbar}}));

  // Pressed, dragged off and released elsewhere: no command.
  parent.ClearNotifications();
  input::MouseDown(ButtonCentre(0));
  input::MoveMouse(ButtonCentre(2));
  input::MouseUp(ButtonCentre(2));
  Pump();
  EXPECT_TRUE(parent.Notifications().empty());
  input::Click(ButtonCentre(0));
  Pump();
  EXPECT_EQ(parent.Notifications(), (std::vector<Notification>{{40961, 0, toolbar}}));
  EXPECT_NE(GetFocus(), toolbar) << "toolbars do not take the focus";
}

// A flat toolbar raises the button under the pointer, sinks the pressed one, and drops the
// raised look once the pointer has left the toolbar.
TEST_F(ToolbarFixture, HotAndPressedLooks) {
  AddStandard(IDB_VIEW_SMALL_COLOR);
  TBBUTTON buttons[] = {Button(VIEW_LIST, 1), Button(VIEW_DETAILS, 2)};
  SendMessageA(toolbar, TB_ADDBUTTONSA, 2, reinterpret_cast<LPARAM>(buttons));
  Pump();
  RECT r{};
  SendMessageA(toolbar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
  auto corner = [&] { return platform::testing::ReadWindowPixels(toolbar).ColorAt(r.left, r.top); };
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(corner(), face) << "flat until the pointer comes";

  input::MoveMouse(ButtonCentre(0));
  Pump();
  EXPECT_EQ(corner(), GetSysColor(COLOR_BTNHIGHLIGHT)) << "raised under the pointer";
  input::MouseDown(ButtonCentre(0));
  Pump();
  EXPECT_EQ(corner(), GetSysColor(COLOR_BTNSHADOW)) << "sunk while pressed";
  input::MouseUp(ButtonCentre(0));
  input::MoveMouse(ScreenPoint(toolbar, 200, 300));  // out of the toolbar
  Pump();
  Sleep(150);  // the toolbar checks the pointer on a short timer
  Pump();
  EXPECT_EQ(corner(), face);
}

}  // namespace
