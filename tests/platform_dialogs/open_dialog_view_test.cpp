// The file view as a person uses it: the order of the items and the filter, clicks and double
// clicks, the keys (arrows by the layout's geometry, Home/End, typing ahead, Enter, Backspace),
// the wheel, and the view commands that switch the layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "open_dialog_support.h"

namespace open_dialog_test {
namespace {

using platform::dialogs::FileView;
using platform::dialogs::ScrollAxis;
using platform::testing::Click;
using platform::testing::DoubleClick;
using platform::testing::PressKey;
using platform::testing::TypeText;
using Strings = std::vector<std::string>;

class OpenDialogViewTest : public OpenDialogTest {};

TEST_F(OpenDialogViewTest, FoldersFirstThenFilesOfTheFilterInNaturalOrder) {
  TestTree tree;
  for (const char* folder : {"b folder", "A folder", "10", "9"}) tree.Folder(folder);
  for (const char* file : {"img10.jpg", "img2.JPG", "Img1.png", "notes.txt", "img02.jpg", ".hidden.jpg"}) {
    tree.File(file);
  }
  OpenRun run;
  run.initial_dir = tree.Path();
  run.SetFilter("Pictures|*.jpg;*.PNG|Text|*.txt|Everything|*.*");
  Strings pictures, text, everything;
  run.script.When([&](HWND f) { return Shows(f, tree.Path()); },
                  [&](HWND f) {
                    pictures = ItemNames(f);
                    SetFocus(GetDlgItem(f, cmb1));
                    PressKey(VK_DOWN);  // a closed drop-down list changes at once
                  })
      .Then([&](HWND f) {
        text = ItemNames(f);
        PressKey(VK_DOWN);
      })
      .Then([&](HWND f) {
        everything = ItemNames(f);
        PressKey(VK_ESCAPE);
      });
  RunOpenDialog(run);
  EXPECT_EQ(pictures, (Strings{"9", "10", "A folder", "b folder", "Img1.png", "img2.JPG", "img02.jpg", "img10.jpg"}));
  EXPECT_EQ(text, (Strings{"9", "10", "A folder", "b folder", "notes.txt"}));
  EXPECT_EQ(everything.size(), 9u);  // the hidden file stays hidden
}

TEST_F(OpenDialogViewTest, ClickFillsTheNameFieldAndDoubleClickOpensFoldersAndAcceptsFiles) {
  TestTree tree;
  tree.Folder("photos");
  tree.File("photos/sea.jpg");
  tree.File("top.jpg");
  OpenRun run;
  run.initial_dir = tree.Path();
  std::string field_after_click;
  run.script.When([&](HWND f) { return Shows(f, tree.Path()); }, [&](HWND f) { Click(ItemPoint(f, "top.jpg")); })
      .Then([&](HWND f) {
        field_after_click = NameField(f);
        DoubleClick(ItemPoint(f, "photos"));
      })
      .When([&](HWND f) { return Shows(f, tree.Path("photos")); },
            [&](HWND f) { DoubleClick(ItemPoint(f, "sea.jpg")); });
  EXPECT_TRUE(RunOpenDialog(run));
  EXPECT_EQ(field_after_click, "top.jpg");
  EXPECT_STREQ(run.ofn.lpstrFile, tree.Path("photos/sea.jpg").c_str());
  EXPECT_EQ(run.ofn.nFileOffset, tree.Path("photos/").size());
  EXPECT_STREQ(run.ofn.lpstrFile + run.ofn.nFileExtension, "jpg");
  // A selection notification for the click, a folder change for the double click.
  const auto count = [&](const char* e) { return std::count(run.events.begin(), run.events.end(), e); };
  EXPECT_GE(count("CDN_SELCHANGE"), 2);
  EXPECT_EQ(count("CDN_FOLDERCHANGE"), 2);  // the first folder, then photos
}

TEST_F(OpenDialogViewTest, KeysMoveBetweenRowsAndColumnsTypeAheadAndEnterOpensAFolder) {
  TestTree tree;
  tree.Folder("docs");
  tree.File("docs/inside.txt");
  for (int i = 0; i < 40; ++i) tree.File("file" + std::to_string(i) + ".txt");
  tree.File("photo.jpg");
  tree.File("picture.jpg");
  OpenRun run;
  run.initial_dir = tree.Path();
  Strings selected;
  bool same_row_next_column = false;
  auto note = [&](HWND f) { selected.push_back(SelectedName(f)); };
  run.script.When([&](HWND f) { return Shows(f, tree.Path()); },
                  [&](HWND f) { Click(ItemPoint(f, "docs")); })
      .Then([&](HWND f) { note(f); PressKey(VK_DOWN); })
      .Then([&](HWND f) { note(f); PressKey(VK_RIGHT); })
      .Then([&](HWND f) {
        note(f);
        FileView* view = ViewOf(f);
        const RECT from = view->ItemClientRect(view->Model().FindName("file0.txt"));
        const RECT to = view->ItemClientRect(view->Model().selection());
        same_row_next_column = from.top == to.top && to.left > from.left;
        PressKey(VK_END);
      })
      .Then([&](HWND f) { note(f); PressKey(VK_HOME); })
      .Then([&](HWND f) { note(f); TypeText("pi"); })
      .Then([&](HWND f) { note(f); TypeText("d"); })
      .Then([&](HWND f) { note(f); PressKey(VK_HOME); })
      .Then([&](HWND) { PressKey(VK_RETURN); })
      .When([&](HWND f) { return Shows(f, tree.Path("docs")); }, [&](HWND f) { note(f); PressKey(VK_BACK); })
      .When([&](HWND f) { return Shows(f, tree.Path()) && !SelectedName(f).empty(); },
            [&](HWND f) {
              note(f);
              PressKey(VK_ESCAPE);
            });
  RunOpenDialog(run);
  ASSERT_EQ(selected.size(), 9u);
  EXPECT_EQ(selected[0], "docs");
  EXPECT_EQ(selected[1], "file0.txt");
  // Right moves a whole column: the same row one column on.
  EXPECT_TRUE(same_row_next_column) << selected[2];
  EXPECT_EQ(selected[3], "picture.jpg");  // End
  EXPECT_EQ(selected[4], "docs");         // Home
  EXPECT_EQ(selected[5], "picture.jpg");  // "pi" typed
  EXPECT_EQ(selected[6], "picture.jpg");  // "pid" matches nothing: the selection stays
  EXPECT_EQ(selected[7], "");             // Enter opened docs: nothing selected inside
  EXPECT_EQ(selected[8], "docs");         // Backspace went up and selected the folder left
}

TEST_F(OpenDialogViewTest, ViewCommandsSwitchTheLayoutAndKeepTheSelection) {
  TestTree tree;
  for (int i = 0; i < 30; ++i) tree.File("p" + std::to_string(i) + ".jpg");
  OpenRun run;
  run.initial_dir = tree.Path();
  UINT before = 0, thumbnails = 0, back = 0;
  ScrollAxis axis_list{}, axis_grid{};
  std::string kept;
  run.script.When([&](HWND f) { return Shows(f, tree.Path()); },
                  [&](HWND f) {
                    before = ViewOf(f)->ViewCommand();
                    axis_list = ScrollAxis::Horizontal;
                    Click(ItemPoint(f, "p7.jpg"));
                  })
      .Then([&](HWND f) {
        SendMessageA(GetDlgItem(f, 1121), WM_COMMAND, 28717, 0);
        thumbnails = ViewOf(f)->ViewCommand();
        kept = SelectedName(f);
        RECT first = ViewOf(f)->ItemClientRect(0), second = ViewOf(f)->ItemClientRect(1);
        axis_grid = second.left > first.left && second.top == first.top ? ScrollAxis::Vertical : ScrollAxis::Horizontal;
        SendMessageA(GetDlgItem(f, 1121), WM_COMMAND, 28715, 0);
        back = ViewOf(f)->ViewCommand();
        PressKey(VK_ESCAPE);
      });
  RunOpenDialog(run);
  EXPECT_EQ(before, 28715u);
  EXPECT_EQ(thumbnails, 28717u);
  EXPECT_EQ(back, 28715u);
  EXPECT_EQ(kept, "p7.jpg");
  EXPECT_EQ(axis_list, ScrollAxis::Horizontal);
  EXPECT_EQ(axis_grid, ScrollAxis::Vertical);  // the grid fills rows first
}

TEST_F(OpenDialogViewTest, WheelScrollsTheColumnsSideways) {
  TestTree tree;
  for (int i = 0; i < 300; ++i) tree.File("n" + std::to_string(i) + ".jpg");
  OpenRun run;
  run.initial_dir = tree.Path();
  LONG before = 0, after = 0;
  run.script.When([&](HWND f) { return Shows(f, tree.Path()); },
                  [&](HWND f) {
                    before = ViewOf(f)->ItemClientRect(0).left;
                    platform::testing::Wheel(CentreOf(GetDlgItem(f, 1121)), -2 * WHEEL_DELTA);
                  })
      .Then([&](HWND f) {
        after = ViewOf(f)->ItemClientRect(0).left;
        PressKey(VK_ESCAPE);
      });
  RunOpenDialog(run);
  EXPECT_LT(after, before);
}

TEST_F(OpenDialogViewTest, ScrollBarArrowsPagesAndThumbScroll) {
  TestTree tree;
  for (int i = 0; i < 300; ++i) tree.File("n" + std::to_string(i) + ".jpg");
  OpenRun run;
  run.initial_dir = tree.Path();
  std::vector<LONG> lefts;
  HWND view = nullptr;
  RECT bar{};  // the horizontal bar along the view's bottom, in screen coordinates
  auto note = [&](HWND f) { lefts.push_back(ViewOf(f)->ItemClientRect(0).left); };
  run.script.When([&](HWND f) { return Shows(f, tree.Path()); },
                  [&](HWND f) {
                    view = GetDlgItem(f, 1121);
                    GetWindowRect(view, &bar);
                    InflateRect(&bar, -2, -2);  // inside the edge
                    bar.top = bar.bottom - GetSystemMetrics(SM_CYHSCROLL);
                    note(f);
                    Click({bar.right - 5, (bar.top + bar.bottom) / 2});  // the right arrow
                  })
      .Then([&](HWND f) {
        note(f);
        Click({bar.right - 30, (bar.top + bar.bottom) / 2});  // the track right of the thumb
      })
      .Then([&](HWND f) {
        note(f);
        platform::testing::Wheel(CentreOf(view), 100 * WHEEL_DELTA);  // back to the start
      })
      .Then([&](HWND f) {
        note(f);
        // The thumb starts right of the left arrow; dragged 100 pixels, the columns follow.
        const int y = (bar.top + bar.bottom) / 2, x = bar.left + GetSystemMetrics(SM_CXVSCROLL) + 4;
        platform::testing::MouseDown({x, y});
        platform::testing::MoveMouse({x + 100, y});
        platform::testing::MouseUp({x + 100, y});
      })
      .Then([&](HWND f) {
        note(f);
        PressKey(VK_ESCAPE);
      });
  RunOpenDialog(run);
  ASSERT_EQ(lefts.size(), 5u);
  EXPECT_LT(lefts[1], lefts[0]);        // one column on
  EXPECT_LT(lefts[2], lefts[1] - 100);  // a page on
  EXPECT_EQ(lefts[3], lefts[0]);        // the wheel brought it back to the start
  EXPECT_LT(lefts[4], lefts[3] - 100);  // the thumb dragged
}

}  // namespace
}  // namespace open_dialog_test
