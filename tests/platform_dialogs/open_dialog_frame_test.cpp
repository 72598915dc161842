// The open-file dialog's frame and hook: the order and contents of the notifications, the
// frame's children in walk order with their identifiers, the file view following the list box,
// and a toolbar button added the way a hook adds one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "open_dialog_support.h"
#include "platform/controls/resources.h"

namespace open_dialog_test {
namespace {

using platform::testing::Click;
using platform::testing::PressKey;

class OpenDialogFrameTest : public OpenDialogTest {};

TEST_F(OpenDialogFrameTest, HookHearsInitDialogThenInitDoneThenWhatWasPosted) {
  TestTree tree;
  tree.File("a.jpg");
  OpenRun run;
  run.initial_dir = tree.Path();
  std::vector<std::string> at_first_step;
  run.script.When([&](HWND f) { return Shows(f, tree.Path()); },
                  [&](HWND) {
                    at_first_step = run.events;
                    PressKey(VK_ESCAPE);
                  });
  EXPECT_FALSE(RunOpenDialog(run));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  ASSERT_GE(at_first_step.size(), 4u);
  EXPECT_EQ(at_first_step[0], "WM_INITDIALOG");
  EXPECT_EQ(at_first_step[1], "CDN_INITDONE");
  EXPECT_EQ(at_first_step[2], "CDN_FOLDERCHANGE");
  EXPECT_EQ(at_first_step[3], "WM_USER+1");
  EXPECT_EQ(run.init_lparam, reinterpret_cast<LPARAM>(&run.ofn));
  ASSERT_FALSE(run.notes.empty());
  EXPECT_EQ(run.notes[0].hdr.hwndFrom, run.frame);
  EXPECT_EQ(run.notes[0].hdr.idFrom, 0u);
  EXPECT_EQ(run.notes[0].lpOFN, &run.ofn);
}

TEST_F(OpenDialogFrameTest, FrameHoldsTheStandardControlsInOrderAndTheOwnWindowAtItsOrigin) {
  TestTree tree;
  OpenRun run;
  run.initial_dir = tree.Path();
  std::vector<std::pair<std::string, int>> children;
  char caption[64] = {};
  LONG_PTR style = 0;
  POINT own_origin{}, frame_origin{};
  bool list_visible = true, read_only_visible = true;
  int focus_id = 0;
  run.script.Then([&](HWND f) {
    for (HWND c = GetWindow(f, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      char name[64];
      GetClassNameA(c, name, sizeof(name));
      children.emplace_back(name, GetDlgCtrlID(c));
    }
    GetWindowTextA(f, caption, sizeof(caption));
    style = GetWindowLongA(f, GWL_STYLE);
    ClientToScreen(run.own, &own_origin);
    ClientToScreen(f, &frame_origin);
    list_visible = IsWindowVisible(GetDlgItem(f, lst1));
    read_only_visible = IsWindowVisible(GetDlgItem(f, chx1));
    focus_id = GetDlgCtrlID(GetFocus());
    PressKey(VK_ESCAPE);
  });
  RunOpenDialog(run);
  const std::vector<std::pair<std::string, int>> expected{
      {"Static", stc4},   {"ComboBox", cmb2}, {"ToolbarWindow32", ctl1}, {"ListBox", lst1},
      {"SHELLDLL_DefView", 1121}, {"Static", stc3}, {"Edit", edt1}, {"Static", stc2},
      {"ComboBox", cmb1}, {"Button", chx1}, {"Button", IDOK}, {"Button", IDCANCEL},
      {"#32770", 0}};
  EXPECT_EQ(children, expected);
  EXPECT_STREQ(caption, "Open");
  EXPECT_EQ(style & WS_THICKFRAME, 0);
  EXPECT_EQ(own_origin.x, frame_origin.x);
  EXPECT_EQ(own_origin.y, frame_origin.y);
  EXPECT_FALSE(list_visible);
  EXPECT_FALSE(read_only_visible);  // OFN_HIDEREADONLY
  EXPECT_EQ(focus_id, edt1);
}

TEST_F(OpenDialogFrameTest, FileViewFollowsTheListBoxWhenAnyoneMovesOrSizesIt) {
  TestTree tree;
  OpenRun run;
  run.initial_dir = tree.Path();
  std::vector<RECT> list_rects, view_rects;
  auto record = [&](HWND f) {
    RECT list, view;
    GetWindowRect(GetDlgItem(f, lst1), &list);
    GetWindowRect(GetDlgItem(f, lst2), &view);
    list_rects.push_back(list);
    view_rects.push_back(view);
  };
  run.script
      .Then([&](HWND f) {
        record(f);
        SetWindowPos(GetDlgItem(f, lst1), HWND_TOP, 0, 0, 300, 150, SWP_NOMOVE);
        record(f);
        MoveWindow(GetDlgItem(f, lst1), 20, 50, 250, 120, TRUE);
        record(f);
      })
      .Then([&](HWND) { PressKey(VK_ESCAPE); });
  RunOpenDialog(run);
  ASSERT_EQ(list_rects.size(), 3u);
  for (std::size_t i = 0; i < list_rects.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(EqualRect(&list_rects[i], &view_rects[i]));
  }
  EXPECT_EQ(view_rects[1].right - view_rects[1].left, 300);
  EXPECT_EQ(view_rects[2].bottom - view_rects[2].top, 120);
}

// A frame subclass that records the commands reaching the frame, as a hook that replaces the
// frame's procedure would see them.
WNDPROC g_previous_frame_proc = nullptr;
std::vector<int> g_frame_commands;

LRESULT CALLBACK RecordingFrameProc(HWND frame, UINT message, WPARAM wparam, LPARAM lparam) {
  // Commands from menus, toolbars and buttons; not the controls' other notifications.
  if (message == WM_COMMAND && (HIWORD(wparam) == 0 || HIWORD(wparam) == BN_CLICKED)) {
    g_frame_commands.push_back(LOWORD(wparam));
  }
  return CallWindowProcA(g_previous_frame_proc, frame, message, wparam, lparam);
}

TEST_F(OpenDialogFrameTest, ToolbarTakesAnAppendedButtonWhoseCommandReachesTheFrame) {
  TestTree tree;
  OpenRun run;
  run.initial_dir = tree.Path();
  g_frame_commands.clear();
  LRESULT count_before = 0, count_after = 0;
  int images = 0;
  HWND toolbar = nullptr;
  run.script
      .Then([&](HWND f) {
        g_previous_frame_proc = reinterpret_cast<WNDPROC>(
            SetWindowLongA(f, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingFrameProc)));
        toolbar = GetDlgItem(f, ctl1);
        count_before = SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0);
        // The application has no bitmap 1168: the button takes the toolbar's last picture.
        const TBADDBITMAP bitmap{GetModuleHandleA(nullptr), 1168};
        SendMessageA(toolbar, TB_ADDBITMAP, 1, reinterpret_cast<LPARAM>(&bitmap));
        images = ImageList_GetImageCount(
            reinterpret_cast<HIMAGELIST>(SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0)));
        TBBUTTON button{};
        button.iBitmap = images - 1;
        button.idCommand = 1168;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = TBSTYLE_BUTTON;
        SendMessageA(toolbar, TB_INSERTBUTTONA, static_cast<WPARAM>(count_before),
                     reinterpret_cast<LPARAM>(&button));
        count_after = SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0);
        // A command the frame does not know never closes it.
        PostMessageA(f, WM_COMMAND, 40966, 0);
      })
      .Then([&](HWND) {
        RECT r;
        SendMessageA(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(count_before), reinterpret_cast<LPARAM>(&r));
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(toolbar, &p);
        Click(p);
      })
      .Then([&](HWND) { PressKey(VK_ESCAPE); });
  EXPECT_FALSE(RunOpenDialog(run));
  EXPECT_EQ(count_before, 2);  // Back and Up
  EXPECT_EQ(count_after, 3);
  EXPECT_GT(images, 2);
  const std::vector<int> expected{40966, 1168, IDCANCEL};
  EXPECT_EQ(g_frame_commands, expected);
}

}  // namespace
}  // namespace open_dialog_test
