// Where the dialog shows and goes: the initial folder, Look in, Back and Up, hidden files with
// Ctrl+H, a folder that cannot be read, a folder removed while shown, and the current folder
// after a choice (OFN_NOCHANGEDIR).
#include <gtest/gtest.h>

#include <dirent.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "open_dialog_support.h"

namespace open_dialog_test {
namespace {

using platform::testing::Click;
using platform::testing::KeyDown;
using platform::testing::KeyUp;
using platform::testing::PressKey;
using Strings = std::vector<std::string>;

std::string CurrentFolder() { return std::filesystem::current_path().string(); }

// While alive, the calling thread is held to file permissions even when it runs as root (the
// capabilities that override them are dropped from its effective set, and given back after).
class HeldToFilePermissions {
 public:
  HeldToFilePermissions() {
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    active_ = syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~HeldToFilePermissions() {
    if (active_) syscall(SYS_capset, &header_, saved_);
  }

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool active_ = false;
};

class OpenDialogFolderTest : public OpenDialogTest {
 protected:
  void SetUp() override {
    OpenDialogTest::SetUp();
    platform::testing::SetStandingMessageBoxAnswer(IDOK);
  }
};

std::string LookInText(HWND frame) {
  char text[4096];
  GetDlgItemTextA(frame, cmb2, text, sizeof(text));
  return text;
}

void ClickToolbarButton(HWND frame, int command) {
  HWND toolbar = GetDlgItem(frame, ctl1);
  RECT r;
  SendMessageA(toolbar, TB_GETRECT, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&r));
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(toolbar, &p);
  Click(p);
}

constexpr int kBack = 0xA0F1;  // the toolbar's Back and Up commands
constexpr int kUp = 0xA0F2;

TEST_F(OpenDialogFolderTest, StartsInTheInitialFolderElseTheCurrentOne) {
  TestTree tree;
  tree.Folder("start");
  std::filesystem::current_path(tree.Path());
  std::string shown_without, shown_with;
  {
    OpenRun run;
    run.script.When([&](HWND f) { return ViewOf(f) && !ViewOf(f)->Listing(); },
                    [&](HWND f) {
                      shown_without = ViewOf(f)->Folder();
                      PressKey(VK_ESCAPE);
                    });
    RunOpenDialog(run);
  }
  {
    OpenRun run;
    run.initial_dir = "start";  // relative to the current folder
    run.script.When([&](HWND f) { return ViewOf(f) && !ViewOf(f)->Listing(); },
                    [&](HWND f) {
                      shown_with = ViewOf(f)->Folder();
                      PressKey(VK_ESCAPE);
                    });
    RunOpenDialog(run);
  }
  EXPECT_EQ(shown_without, tree.Path());
  EXPECT_EQ(shown_with, tree.Path("start"));
}

TEST_F(OpenDialogFolderTest, LookInUpAndBackMoveBetweenFolders) {
  TestTree tree;
  tree.Folder("a/b");
  OpenRun run;
  run.initial_dir = tree.Path("a/b");
  Strings folders;
  std::string look_in;
  BOOL back_enabled_at_start = TRUE;
  auto at = [&](const std::string& path) { return [&, path](HWND f) { return Shows(f, path); }; };
  run.script.When(at(tree.Path("a/b")),
                  [&](HWND f) {
                    look_in = LookInText(f);
                    back_enabled_at_start = static_cast<BOOL>(
                        SendDlgItemMessageA(f, ctl1, TB_ISBUTTONENABLED, kBack, 0));
                    ClickToolbarButton(f, kUp);
                  })
      .When(at(tree.Path("a")),
            [&](HWND f) {
              folders.push_back(ViewOf(f)->Folder() + " selected " + SelectedName(f));
              // Look in: the item above the folder shown is its parent.
              SetFocus(GetDlgItem(f, cmb2));
              PressKey(VK_UP);
            })
      .When(at(tree.Path()),
            [&](HWND f) {
              folders.push_back(ViewOf(f)->Folder());
              ClickToolbarButton(f, kBack);
            })
      .When(at(tree.Path("a")),
            [&](HWND f) {
              folders.push_back(ViewOf(f)->Folder());
              KeyDown(VK_MENU);
              PressKey(VK_LEFT);  // Alt+Left: back again
              KeyUp(VK_MENU);
            })
      .When(at(tree.Path("a/b")), [&](HWND f) {
        folders.push_back(ViewOf(f)->Folder());
        PressKey(VK_ESCAPE);
      });
  RunOpenDialog(run);
  EXPECT_EQ(look_in, tree.Path("a/b"));
  EXPECT_FALSE(back_enabled_at_start);
  EXPECT_EQ(folders, (Strings{tree.Path("a") + " selected b", tree.Path(), tree.Path("a"), tree.Path("a/b")}));
}

TEST_F(OpenDialogFolderTest, CtrlHShowsAndHidesHiddenFiles) {
  TestTree tree;
  tree.File(".secret.jpg");
  tree.Folder(".config");
  tree.File("plain.jpg");
  OpenRun run;
  run.initial_dir = tree.Path();
  Strings before, shown, hidden_again;
  auto ctrl_h = [] {
    KeyDown(VK_CONTROL);
    PressKey('H');
    KeyUp(VK_CONTROL);
  };
  run.script.When([&](HWND f) { return Shows(f, tree.Path()); },
                  [&](HWND f) {
                    before = ItemNames(f);
                    ctrl_h();  // the focus is in the name field: it works from anywhere
                  })
      .Then([&](HWND f) {
        shown = ItemNames(f);
        ctrl_h();
      })
      .Then([&](HWND f) {
        hidden_again = ItemNames(f);
        PressKey(VK_ESCAPE);
      });
  RunOpenDialog(run);
  EXPECT_EQ(before, (Strings{"plain.jpg"}));
  EXPECT_EQ(shown, (Strings{".config", ".secret.jpg", "plain.jpg"}));
  EXPECT_EQ(hidden_again, before);
}

TEST_F(OpenDialogFolderTest, AFolderThatCannotBeReadGetsAMessageAndTheViewStays) {
  TestTree tree;
  tree.Folder("locked");
  tree.File("locked/inside.jpg");
  tree.File("here.jpg");
  std::filesystem::permissions(tree.Path("locked"), std::filesystem::perms::none);
  HeldToFilePermissions held;
  if (DIR* dir = opendir(tree.Path("locked").c_str())) {
    closedir(dir);
    GTEST_SKIP() << "this process reads any folder whatever its permissions";
  }
  OpenRun run;
  run.initial_dir = tree.Path();
  std::string folder_after, box;
  run.script.When([&](HWND f) { return Shows(f, tree.Path()); },
                  [&](HWND f) { platform::testing::DoubleClick(ItemPoint(f, "locked")); })
      .Then([&](HWND f) {
        folder_after = ViewOf(f)->Folder();
        const auto boxes = platform::testing::RecordedMessageBoxes();
        box = boxes.empty() ? "" : boxes.back().text;
        PressKey(VK_ESCAPE);
      });
  RunOpenDialog(run);
  EXPECT_EQ(folder_after, tree.Path());
  EXPECT_NE(box.find(tree.Path("locked")), std::string::npos) << box;
  EXPECT_NE(box.find("permission"), std::string::npos) << box;
}

TEST_F(OpenDialogFolderTest, AFolderRemovedWhileShownGivesWayToItsNearestAncestor) {
  TestTree tree;
  tree.Folder("a/b/c");
  OpenRun run;
  run.initial_dir = tree.Path("a/b/c");
  std::string shown_after;
  run.script.When([&](HWND f) { return Shows(f, tree.Path("a/b/c")); },
                  [&](HWND) { std::filesystem::remove_all(tree.Path("a/b")); })
      .When([&](HWND f) { return Shows(f, tree.Path("a")); },
            [&](HWND f) {
              shown_after = ViewOf(f)->Folder();
              PressKey(VK_ESCAPE);
            });
  RunOpenDialog(run);
  EXPECT_EQ(shown_after, tree.Path("a"));
  EXPECT_TRUE(platform::testing::RecordedMessageBoxes().empty());
}

TEST_F(OpenDialogFolderTest, AChoiceMovesTheCurrentFolderUnlessNoChangeDirSaysOtherwise) {
  TestTree tree;
  tree.Folder("pics");
  tree.File("pics/one.jpg");
  std::filesystem::current_path(tree.Path());
  auto choose = [&](DWORD extra_flags) {
    OpenRun run;
    run.initial_dir = tree.Path("pics");
    run.ofn.Flags |= extra_flags;
    run.script.When([&](HWND f) { return Shows(f, tree.Path("pics")); },
                    [&](HWND f) { platform::testing::DoubleClick(ItemPoint(f, "one.jpg")); });
    return RunOpenDialog(run);
  };
  ASSERT_TRUE(choose(OFN_NOCHANGEDIR));
  EXPECT_EQ(CurrentFolder(), tree.Path());
  ASSERT_TRUE(choose(0));
  EXPECT_EQ(CurrentFolder(), tree.Path("pics"));
  // The next dialog without an initial folder opens where the last one left off.
  OpenRun next;
  std::string shown;
  next.script.When([&](HWND f) { return ViewOf(f) && !ViewOf(f)->Listing(); },
                   [&](HWND f) {
                     shown = ViewOf(f)->Folder();
                     PressKey(VK_ESCAPE);
                   });
  RunOpenDialog(next);
  EXPECT_EQ(shown, tree.Path("pics"));
}

}  // namespace
}  // namespace open_dialog_test
