// The previewing open-file dialog run for real on a headless 1024 × 768 screen: its layout, the
// view toggle, the routing of its frame window's messages and the pixels of its preview pane,
// driven by clicks from a script that runs inside the dialog's modal loop.
#include "filedialog/my_file_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "my_file_dialog_support.h"
#include "platform/testing/testing.h"
#include "platform/window/window_query.h"
#include "test_pictures.h"

namespace vellumark {
namespace {

using open_dialog_test::Script;
using open_dialog_test::TestTree;
using platform::testing::Click;

using namespace dialog_test;

// The frame window's previous procedure, wrapped to count what reaches it.
struct PreviousProcSpy {
  static inline WNDPROC real = nullptr;
  static inline std::vector<std::pair<UINT, WPARAM>> seen;
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    seen.emplace_back(message, wparam);
    return CallWindowProcA(real, hwnd, message, wparam, lparam);
  }
  static void Install() {
    real = previous_frame_proc;
    seen.clear();
    previous_frame_proc = &Proc;
  }
  static bool Saw(UINT message, WPARAM wparam) {
    for (const auto& [m, w] : seen) {
      if (m == message && w == wparam) return true;
    }
    return false;
  }
};

class MyFileDialogTest : public open_dialog_test::OpenDialogTest {
 protected:
  // Runs the dialog over the test's folder with `script`, which must end it.
  INT_PTR Run(Script& script) {
    ScriptedDialog dialog(script, tree_.Path());
    dialog_ = &dialog;
    const INT_PTR result = dialog.DoModal();
    dialog_ = nullptr;
    last_view_commands_ = dialog.view_commands;
    return result;
  }
  Script::Condition Listed() {
    return [this](HWND frame) { return open_dialog_test::Shows(frame, tree_.Path()); };
  }
  static void Cancel(HWND frame) { PostMessageA(frame, WM_COMMAND, IDCANCEL, 0); }

  TestTree tree_;
  ScriptedDialog* dialog_ = nullptr;
  std::vector<WPARAM> last_view_commands_;
  int decodes_before_ = 0;
  int reuses_before_ = 0;
};

TEST_F(MyFileDialogTest, LayoutOnA1024By768Screen) {
  // The standard layout first, from the plain dialog: how far below the list box each control
  // starts.
  struct Below {
    int id;
    LONG gap;
  };
  std::vector<Below> below;
  {
    open_dialog_test::OpenRun plain;
    plain.initial_dir = tree_.Path();
    plain.script.Then([&below](HWND frame) {
      const RECT list = InFrame(frame, lst1);
      for (const int id : {stc3, edt1, stc2, cmb1, IDOK, IDCANCEL}) {
        below.push_back({id, InFrame(frame, id).top - list.bottom});
        EXPECT_GT(below.back().gap, 0) << id;
      }
      Cancel(frame);
    });
    open_dialog_test::RunOpenDialog(plain);
  }

  Script script;
  script.When(Listed(), [&](HWND frame) {
    // The frame: 921 × 637 at 40, 23.
    const RECT frame_rect = WindowRectOf(frame);
    EXPECT_EQ(Describe(frame_rect), "40,23,961,660");

    // The list box: trunc(0.65 × 921 - L) wide, 421 high; the file view on it.
    const RECT list = InFrame(frame, lst1);
    EXPECT_EQ(list.right - list.left, static_cast<LONG>(598.65 - list.left));
    EXPECT_EQ(list.bottom - list.top, 421);
    EXPECT_EQ(Describe(InFrame(frame, lst2)), Describe(list));

    // Each control below it keeps its gap, from trunc(637 - 0.2 × 768) = 483.4 on.
    for (const Below& b : below) {
      EXPECT_EQ(InFrame(frame, b.id).top, static_cast<LONG>(483.4 + b.gap)) << b.id;
    }

    // F: the frame's rectangle in the dialog's client coordinates.
    RECT f = frame_rect;
    POINT a{f.left, f.top}, z{f.right, f.bottom};
    ScreenToClient(dialog_->m_hWnd, &a);
    ScreenToClient(dialog_->m_hWnd, &z);
    f = {a.x, a.y, z.x, z.y};
    const RECT check = InFrame(frame, kPreviewCheckId);
    const RECT pane = InFrame(frame, kPreviewPaneId);
    EXPECT_EQ(Describe(check), Describe({f.right - 171, f.top + 64, f.right, f.top + 84}));
    EXPECT_EQ(Describe(pane), Describe({f.right - 282, f.top + 153, f.right - 6, f.top + 429}));
    // After a paint the painter holds the pane's window rectangle (screen coordinates).
    EXPECT_EQ(Describe(dialog_->preview_rect),
              Describe(WindowRectOf(GetDlgItem(frame, kPreviewPaneId))));

    ExpectControlsUsable(frame, "1024 x 768");
    Cancel(frame);
  });
  EXPECT_EQ(Run(script), IDCANCEL);
}

TEST_F(MyFileDialogTest, ControlsStayUsableOnOtherScreens) {
  const SIZE screens[] = {{640, 480}, {800, 600}, {1280, 1024}, {1366, 768}, {1920, 1080}, {2560, 1440}};
  for (const SIZE& screen : screens) {
    platform::testing::StartHeadless(screen.cx, screen.cy);
    const std::string what = std::to_string(screen.cx) + " x " + std::to_string(screen.cy);
    Script script;
    script.When(Listed(), [&](HWND frame) {
      EXPECT_EQ(WindowRectOf(frame).right - WindowRectOf(frame).left,
                static_cast<LONG>(0.9f * static_cast<double>(screen.cx)))
          << what;
      ExpectControlsUsable(frame, what);
      Cancel(frame);
    });
    Run(script);
  }
}

TEST_F(MyFileDialogTest, ViewButtonTogglesAndEveryRunStartsInListViewWithTheBoxTicked) {
  for (int run = 0; run < 2; ++run) {
    Script script;
    script.When(Listed(), [&](HWND frame) {
      EXPECT_EQ(dialog_->view_mode, 28715);
      EXPECT_EQ(SendDlgItemMessageA(frame, kPreviewCheckId, BM_GETCHECK, 0, 0), BST_CHECKED);
      EXPECT_EQ(open_dialog_test::ViewOf(frame)->ViewCommand(), 28715u);
      Click(ViewButtonPoint(frame));
    });
    script.Then([&](HWND frame) {
      EXPECT_EQ(open_dialog_test::ViewOf(frame)->ViewCommand(), 28717u);
      Click(ViewButtonPoint(frame));
    });
    script.Then([&](HWND frame) { Click(ViewButtonPoint(frame)); });
    script.Then([&](HWND frame) {
      EXPECT_EQ(dialog_->view_mode, 28717);
      // Leave this run in thumbnail view with the box unticked.
      Click(CheckBoxPoint(frame));
    });
    script.Then([&](HWND frame) {
      EXPECT_EQ(dialog_->preview_on, 0);
      Cancel(frame);
    });
    Run(script);
    EXPECT_EQ(last_view_commands_, (std::vector<WPARAM>{28715, 28717, 28715, 28717})) << run;
  }
}

TEST_F(MyFileDialogTest, FrameProcedureKeepsTheTwoCommandsAndPassesTheRestOn) {
  Script script;
  script.When(Listed(), [&](HWND frame) {
    PreviousProcSpy::Install();
    // The view button's command, whatever its notification code.
    int expected_mode = 28715;
    for (const WORD code : {0, 1, 0x8000, 0xFFFF}) {
      SendMessageA(frame, WM_COMMAND, MAKEWPARAM(1168, code), 0);
      expected_mode = expected_mode == 28715 ? 28717 : 28715;
      EXPECT_EQ(dialog_->view_mode, expected_mode) << code;
    }
    // The check box's, likewise: the state is read from the box.
    SendDlgItemMessageA(frame, kPreviewCheckId, BM_SETCHECK, BST_UNCHECKED, 0);
    for (const WORD code : {0, 5, 0xFFFF}) {
      dialog_->selection_changed = 0;
      SendMessageA(frame, WM_COMMAND, MAKEWPARAM(6001, code), 0);
      EXPECT_EQ(dialog_->preview_on, 0) << code;
      EXPECT_EQ(dialog_->selection_changed, 1) << code;
    }
    SendDlgItemMessageA(frame, kPreviewCheckId, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(frame, WM_COMMAND, MAKEWPARAM(6001, 0), 0);
    EXPECT_EQ(dialog_->preview_on, 1);
    for (const auto& [message, wparam] : PreviousProcSpy::seen) {
      if (message != WM_COMMAND) continue;
      EXPECT_NE(LOWORD(wparam), 1168);
      EXPECT_NE(LOWORD(wparam), 6001);
    }
    // Any other command reaches the frame's own procedure; 40966 changes nothing there.
    SendMessageA(frame, WM_COMMAND, 40966, 0);
    EXPECT_TRUE(PreviousProcSpy::Saw(WM_COMMAND, 40966));
    EXPECT_TRUE(IsWindowVisible(frame));
    // A view toggle with a view that has no identifier 1121 changes the mode and sends nothing.
    HWND view = GetDlgItem(frame, kFileViewId);
    SetWindowLongA(view, GWL_ID, 1999);
    const std::size_t commands = dialog_->view_commands.size();
    EXPECT_EQ(dialog_->ToggleViewMode(), 0);
    EXPECT_EQ(dialog_->view_commands.size(), commands);
    SetWindowLongA(view, GWL_ID, kFileViewId);
    EXPECT_EQ(dialog_->ToggleViewMode(), 1);
    previous_frame_proc = PreviousProcSpy::real;
    Cancel(frame);
  });
  Run(script);
}

TEST(FrameWindowProc, FrameWithoutADialogGetsItsOldProcedureForEverything) {
  platform::testing::StartHeadless(1024, 768);
  HWND frame = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  const WNDPROC saved = previous_frame_proc;
  previous_frame_proc = DefWindowProcA;
  PreviousProcSpy::Install();
  for (const WPARAM command : {WPARAM{1168}, WPARAM{6001}, WPARAM{40966}}) {
    FrameWindowProc(frame, WM_COMMAND, command, 0);
    EXPECT_TRUE(PreviousProcSpy::Saw(WM_COMMAND, command)) << command;
  }
  previous_frame_proc = saved;
  DestroyWindow(frame);
}

// One step of the preview table: what the person does, then what the pane must show.
struct PreviewStep {
  const char* what;
  std::function<void(HWND frame)> act;
  const char* shows;  // the file drawn in the pane, or nullptr for the empty pane
};

TEST_F(MyFileDialogTest, PaneShowsTheSelectedPictureAfterEveryPaint) {
  const std::string quadrants = tree_.Path("quadrants.png");
  const std::string tall = tree_.Path("tall.jpg");
  const std::string named_bmp = tree_.Path("notes.lnk.bmp");
  testing::WriteQuadrants(quadrants, 800, 600);
  testing::WritePicture(tall, 300, 500, "gradient:orange-purple");
  testing::WritePicture(named_bmp, 320, 200, "gradient:white-teal");
  // Real pictures under the names the preview leaves alone, so a wrong preview shows.
  for (const char* name : {"LINK.LNK", "link.lnk", "archive.Zip"}) {
    std::filesystem::copy_file(quadrants, tree_.Path(name));
  }
  tree_.File("broken.png", "not a picture");

  const auto click = [](const char* name) {
    return [name](HWND frame) { Click(open_dialog_test::ItemPoint(frame, name)); };
  };
  const auto toggle_box = [](HWND frame) { Click(CheckBoxPoint(frame)); };
  const auto scribble = [](HWND frame) {
    HWND pane = GetDlgItem(frame, kPreviewPaneId);
    HDC dc = GetDC(pane);
    RECT r{0, 0, 500, 500};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(pane, dc);
  };
  const auto nothing = [](HWND) {};
  const std::vector<PreviewStep> steps = {
      {"nothing selected yet", nothing, nullptr},
      {"a picture", click("quadrants.png"), quadrants.c_str()},
      {"another", click("tall.jpg"), tall.c_str()},
      {"box unticked: the empty frame", toggle_box, nullptr},
      {"box ticked again: the selection", toggle_box, tall.c_str()},
      {"capitals .LNK", click("LINK.LNK"), nullptr},
      {"a picture after a shortcut", click("quadrants.png"), quadrants.c_str()},
      {"small .lnk", click("link.lnk"), nullptr},
      {"mixed .Zip", click("archive.Zip"), nullptr},
      {".lnk inside the name", click("notes.lnk.bmp"), named_bmp.c_str()},
      {"not a picture", click("broken.png"), nullptr},
      {"still usable", click("tall.jpg"), tall.c_str()},
      {"uncovered",
       [&](HWND frame) {
         scribble(frame);
         RECT client{};
         GetClientRect(frame, &client);
         platform::window::ExposeNative(frame, client);
       },
       tall.c_str()},
      {"a paint posted to the frame",
       [&](HWND frame) {
         scribble(frame);
         PostMessageA(frame, WM_PAINT, 0, 0);
       },
       tall.c_str()},
      {"the frame invalidated with its background",
       [&](HWND frame) {
         scribble(frame);
         InvalidateRect(frame, nullptr, TRUE);
       },
       tall.c_str()},
  };
  Script script;
  script.When(Listed(), nothing);
  for (const PreviewStep& step : steps) {
    script.Then(step.act);
    script.Then([&step](HWND frame) { EXPECT_EQ(PaneDifference(frame, step.shows), "") << step.what; });
  }
  // With the box unticked the file is never opened, whatever is selected.
  script.Then(toggle_box);
  script.Then([&](HWND frame) {
    decodes_before_ = dialog_->preview_cache().decodes();
    Click(open_dialog_test::ItemPoint(frame, "quadrants.png"));
  });
  script.Then([&](HWND frame) {
    EXPECT_EQ(PaneDifference(frame, nullptr), "");
    EXPECT_EQ(dialog_->preview_cache().decodes(), decodes_before_);
    Cancel(frame);
  });
  Run(script);
}

TEST_F(MyFileDialogTest, RepaintOfAnUnchangedSelectionIsABlit) {
  const std::string photo = tree_.Path("photo.jpg");
  testing::WritePicture(photo, 1600, 1200, "plasma:fractal");
  Script script;
  script.When(Listed(), [](HWND frame) { Click(open_dialog_test::ItemPoint(frame, "photo.jpg")); });
  script.Then([&](HWND frame) {
    EXPECT_EQ(PaneDifference(frame, photo.c_str()), "");
    decodes_before_ = dialog_->preview_cache().decodes();
    reuses_before_ = dialog_->preview_cache().reuses();
    for (int i = 0; i < 3; ++i) PostMessageA(frame, WM_PAINT, 0, 0);
  });
  script.Then([&](HWND frame) {
    EXPECT_EQ(dialog_->preview_cache().decodes(), decodes_before_);
    EXPECT_EQ(dialog_->preview_cache().reuses(), reuses_before_ + 3);
    EXPECT_EQ(PaneDifference(frame, photo.c_str()), "");
    Cancel(frame);
  });
  Run(script);
}

}  // namespace
}  // namespace vellumark
