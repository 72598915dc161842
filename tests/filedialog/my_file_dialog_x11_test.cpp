// The previewing open-file dialog on a real X server of 1024 × 768 pixels: placed and sized as
// on any such screen, a picture chosen with real clicks (xdotool) shown in its pane on the
// screen, the thumbnail view switched on with its toolbar button, and Alt with a control's
// underlined letter acting on it. Screenshots of the dialog in both views are written to the
// build folder for a person to look at.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "filedialog/my_file_dialog.h"
#include "bench/support/process_usage.h"
#include "my_file_dialog_support.h"
#include "platform/backend/x11_backend.h"
#include "platform/dialogs/file_view_thumbnail_layout.h"
#include "platform/testing/testing.h"
#include "test_pictures.h"
#include "tests/platform_x11/x_probe.h"
#include "tests/platform_x11/x11_test_support.h"

namespace vellumark {
namespace {

using namespace dialog_test;
using open_dialog_test::Script;
using x11test::Shell;
using x11test::XProbe;

// A private X server with a 1024 × 768 screen for this program, and the x11 backend on it. The
// server ends with the program (killing it earlier would end the program: the backend cannot
// live without its display).
class MyFileDialogX11Test : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    started_ = bench::StartXvfb("1024x768x24") > 0 && platform::StartX11Backend();
  }
  void SetUp() override { ASSERT_TRUE(started_) << "no private X server"; }

  static inline bool started_ = false;
};

int Click(POINT p) {
  return Shell("xdotool mousemove --sync " + std::to_string(p.x) + " " + std::to_string(p.y) +
               " click 1");
}

// The pane on the X screen shows what it should.
bool ScreenShowsPane(XProbe& probe, HWND frame, const char* path) {
  const RECT pane = WindowRectOf(GetDlgItem(frame, kPreviewPaneId));
  const platform::testing::Pixels shot = probe.Screenshot(pane);
  return PaneDifference(shot.bgrx, shot.width, shot.height, path).empty();
}

TEST_F(MyFileDialogX11Test, PictureChosenByClicksShowsInThePaneInBothViews) {
  open_dialog_test::TestTree tree;
  for (const char* name : {"beach.jpg", "dunes.png", "harbour.tif", "lighthouse.png"}) {
    testing::WritePicture(tree.Path(name), 640, 480, "plasma:fractal");
  }
  const std::string chosen = tree.Path("harbour.tif");
  testing::WriteQuadrants(chosen, 800, 600);
  XProbe probe;
  ASSERT_TRUE(probe.Ok());

  Script script;
  // Placed and sized for this screen, on the X server too (no window manager, so no frame
  // around it), which follows the layer a moment later.
  const auto x_window_placed = [&probe] {
    const x11test::XWindowId xid = probe.FindByTitle("Open");
    const auto geometry = xid != 0 ? probe.GeometryOf(xid) : std::nullopt;
    return geometry && geometry->viewable && Describe(geometry->rect) == "40,23,961,660";
  };
  script.When(
      [&](HWND frame) { return open_dialog_test::Shows(frame, tree.Path()) && x_window_placed(); },
      [&](HWND frame) {
        EXPECT_EQ(Describe(WindowRectOf(frame)), "40,23,961,660");
        EXPECT_EQ(Click(open_dialog_test::ItemPoint(frame, "harbour.tif")), 0);
      });
  const auto on_screen = [&](HWND frame) {
    return ScreenShowsPane(probe, frame, chosen.c_str());
  };
  script.When(on_screen, [&](HWND frame) {
    EXPECT_EQ(open_dialog_test::NameField(frame), "harbour.tif");
    const platform::testing::Pixels shot = probe.Screenshot(WindowRectOf(frame));
    EXPECT_TRUE(platform::testing::SavePng(shot, std::string(VELLUMARK_BINARY_DIR) +
                                                     "/my_file_dialog_list_view.png"));
    EXPECT_EQ(Click(ViewButtonPoint(frame)), 0);
  });
  // The thumbnails are made off the dialog's thread; the picture is taken once every cell shows
  // its own and the X screen shows what the view painted.
  const auto thumbnails_on_screen = [&](HWND frame) {
    const platform::dialogs::FileView* view = open_dialog_test::ViewOf(frame);
    const auto* layout = dynamic_cast<const platform::dialogs::ThumbnailLayout*>(&view->Layout());
    if (!layout || layout->VisibleWaiting() > 0) return false;
    HWND view_window = GetDlgItem(frame, lst2);
    UpdateWindow(view_window);
    RECT client;
    GetClientRect(view_window, &client);
    MapWindowPoints(view_window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return probe.Screenshot(client).bgrx == platform::testing::ReadWindowPixels(view_window).bgrx;
  };
  script.When(
      [&](HWND frame) { return thumbnails_on_screen(frame) && on_screen(frame); },
      [&](HWND frame) {
        const platform::testing::Pixels shot = probe.Screenshot(WindowRectOf(frame));
        EXPECT_TRUE(platform::testing::SavePng(shot, std::string(VELLUMARK_BINARY_DIR) +
                                                         "/my_file_dialog_thumbnail_view.png"));
        EXPECT_TRUE(on_screen(frame)) << "the picture stays through the view change";
        EXPECT_EQ(Click(open_dialog_test::CentreOf(GetDlgItem(frame, IDCANCEL))), 0);
      });
  ScriptedDialog dialog(script, tree.Path());
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.view_commands, (std::vector<WPARAM>{28715, 28717}));
}

TEST_F(MyFileDialogX11Test, AltWithALetterActsOnItsControlAndTypesNothingIntoTheName) {
  open_dialog_test::TestTree tree;
  tree.File("notes.txt");
  Script script;
  const auto check_of = [](HWND frame) {
    return SendDlgItemMessageA(frame, kPreviewCheckId, BM_GETCHECK, 0, 0);
  };
  LRESULT initial = -1;
  script.When([&](HWND frame) { return open_dialog_test::Shows(frame, tree.Path()); },
              [&](HWND frame) {
                EXPECT_EQ(GetDlgCtrlID(GetFocus()), edt1) << "the dialog starts in the name field";
                initial = check_of(frame);
                EXPECT_EQ(Shell("xdotool key alt+p"), 0);
              });
  // Each Alt+P turns the check box over and gives it the focus; the name field stays empty.
  script.When([&](HWND frame) { return check_of(frame) != initial; },
              [&](HWND frame) {
                EXPECT_EQ(GetFocus(), GetDlgItem(frame, kPreviewCheckId));
                EXPECT_EQ(open_dialog_test::NameField(frame), "");
                EXPECT_EQ(Shell("xdotool key alt+p"), 0);
              });
  script.When([&](HWND frame) { return check_of(frame) == initial; },
              [&](HWND frame) {
                EXPECT_EQ(open_dialog_test::NameField(frame), "");
                EXPECT_EQ(Shell("xdotool key alt+n"), 0);
              });
  // Alt+N hands the focus back to the name field ("File &name"), and Alt+O opens what is typed.
  script.When([&](HWND) { return GetDlgCtrlID(GetFocus()) == edt1; },
              [&](HWND) { EXPECT_EQ(Shell("xdotool type notes.txt"), 0); });
  script.When([&](HWND frame) { return open_dialog_test::NameField(frame) == "notes.txt"; },
              [&](HWND) { EXPECT_EQ(Shell("xdotool key alt+o"), 0); });
  ScriptedDialog dialog(script, tree.Path());
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(dialog.GetPathName().str(), tree.Path("notes.txt"));
}

}  // namespace
}  // namespace vellumark
