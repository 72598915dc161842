// The previewing open-file dialog on a real X server of 3840 × 2160 pixels at the scale factor
// this program runs at (VELLUMARK_SCALE): a picture chosen with a real click shows in the pane,
// the thumbnail view fills its scaled cells, and the text on the screen is as tall as the scaled
// font makes it. Screenshots of both views go to the build folder, named by the factor, for a
// person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "bench/support/process_usage.h"
#include "filedialog/my_file_dialog.h"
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

class MyFileDialogX11ScaledTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    started_ = bench::StartXvfb("3840x2160x24") > 0 && platform::StartX11Backend();
  }
  void SetUp() override { ASSERT_TRUE(started_) << "no private X server"; }

  static std::string ShotPath(const char* view) {
    return std::string(VELLUMARK_BINARY_DIR) + "/my_file_dialog_" + view + "_view_at_" +
           std::getenv("VELLUMARK_SCALE") + ".png";
  }

  static inline bool started_ = false;
  const double factor_ = std::atof(std::getenv("VELLUMARK_SCALE"));
};

int Click(POINT p) {
  return Shell("xdotool mousemove --sync " + std::to_string(p.x) + " " + std::to_string(p.y) +
               " click 1");
}

bool ScreenShowsPane(XProbe& probe, HWND frame, const char* path) {
  const RECT pane = WindowRectOf(GetDlgItem(frame, kPreviewPaneId));
  const platform::testing::Pixels shot = probe.Screenshot(pane);
  return PaneDifference(shot.bgrx, shot.width, shot.height, path).empty();
}

// The rows between the first and the last that hold a dark pixel.
int InkHeight(const platform::testing::Pixels& shot) {
  int top = -1, bottom = -1;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (((shot.At(x, y) >> 8) & 0xFF) < 96) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
    }
  }
  return top < 0 ? 0 : bottom - top + 1;
}

TEST_F(MyFileDialogX11ScaledTest, ListAndThumbnailsAtTheFactor) {
  open_dialog_test::TestTree tree;
  for (const char* name : {"beach.jpg", "dunes.png", "lighthouse.png"}) {
    testing::WritePicture(tree.Path(name), 640, 480, "plasma:fractal");
  }
  const std::string chosen = tree.Path("harbour.tif");
  testing::WriteQuadrants(chosen, 800, 600);
  XProbe probe;
  ASSERT_TRUE(probe.Ok());

  Script script;
  script.When(
      [&](HWND frame) {
        const x11test::XWindowId xid = probe.FindByTitle("Open");
        const auto geometry = xid != 0 ? probe.GeometryOf(xid) : std::nullopt;
        return open_dialog_test::Shows(frame, tree.Path()) && geometry && geometry->viewable;
      },
      [&](HWND frame) {
        EXPECT_EQ(Click(open_dialog_test::ItemPoint(frame, "harbour.tif")), 0);
      });
  const auto on_screen = [&](HWND frame) { return ScreenShowsPane(probe, frame, chosen.c_str()); };
  script.When(on_screen, [&](HWND frame) {
    EXPECT_EQ(open_dialog_test::NameField(frame), "harbour.tif");
    // "Cancel" has no mnemonic to underline and no descenders: the ink inside the button's
    // edges runs from the top of the "l" to the baseline, 0.76 of the scaled dialog font's em
    // (DejaVu Sans, 12 pixels at 96 dpi).
    RECT inside = WindowRectOf(GetDlgItem(frame, IDCANCEL));
    const int edges = static_cast<int>(std::lround(4 * factor_));
    InflateRect(&inside, -edges, -edges);
    EXPECT_NEAR(InkHeight(probe.Screenshot(inside)), 0.76 * 12 * factor_, 1.5)
        << "the button's text height on the screen";
    EXPECT_TRUE(platform::testing::SavePng(probe.Screenshot(WindowRectOf(frame)), ShotPath("list")));
    EXPECT_EQ(Click(ViewButtonPoint(frame)), 0);
  });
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
        EXPECT_TRUE(
            platform::testing::SavePng(probe.Screenshot(WindowRectOf(frame)), ShotPath("thumbnail")));
        EXPECT_EQ(Click(open_dialog_test::CentreOf(GetDlgItem(frame, IDCANCEL))), 0);
      });
  ScriptedDialog dialog(script, tree.Path());
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.view_commands, (std::vector<WPARAM>{28715, 28717}));
}

}  // namespace
}  // namespace vellumark
