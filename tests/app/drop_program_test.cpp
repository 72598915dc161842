// Files dropped on the real vellumark from another program, by the XDND messages of a drag
// source of ours (tests/platform_x11/xdnd_source.h), with and without a window manager: a drop
// on the main window's left half writes gray EPS, on its right half colour EPS, one file after
// another, with the message box of a click for a file that fails; while the drag hovers the
// window shows its two halves; drops of anything but local files are refused. Dropped on the
// open-file dialog, a file is selected and previewed in its folder, and a folder is opened.
#include <gtest/gtest.h>

#include <Magick++.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/thumbnails/file_uri.h"
#include "tests/app/program_fixture.h"
#include "tests/convert/test_folder.h"
#include "tests/convert/test_pictures.h"
#include "tests/platform_x11/xdnd_source.h"
#include "tests/support/reference_image.h"

namespace vellumark::apptest {
namespace {

using vellumark::testing::FileExists;
using vellumark::testing::TestFolder;
using x11test::XdndSource;

constexpr double kPixelDpi = 85;

bool IsGray(const Magick::Image& picture) {
  for (std::size_t y = 0; y < picture.rows(); y += 5) {
    for (std::size_t x = 0; x < picture.columns(); x += 5) {
      const auto p = vellumark::testing::PixelAt(picture, x, y);
      if (p.red != p.green || p.green != p.blue) return false;
    }
  }
  return true;
}

// Strongly coloured pixels right of `from_x` (a picture, not the dialog's grays).
int ColourfulPixels(const platform::testing::Pixels& shot, int from_x) {
  int count = 0;
  for (int y = 0; y < shot.height; y += 2) {
    for (int x = from_x; x < shot.width; x += 2) {
      const std::uint32_t p = shot.At(x, y);
      const int b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
      if (std::max({r, g, b}) - std::min({r, g, b}) > 60) ++count;
    }
  }
  return count;
}

std::string UriList(const std::vector<std::string>& paths) {
  std::string list;
  for (const std::string& path : paths) list += platform::thumbnails::FileUri(path) + "\r\n";
  return list;
}

class DropProgramTest : public RunningProgramTest {
 protected:
  // A point of `window`'s client area on the screen, given as fractions of its size.
  POINT At(XWindowId window, double x, double y) {
    const RECT r = RectOf(window);
    return {r.left + static_cast<LONG>((r.right - r.left) * x),
            r.top + static_cast<LONG>((r.bottom - r.top) * y)};
  }

  // Drags `paths` from a file manager to `where` and drops them; the target's answer to the
  // drop.
  XdndSource::Answer DropFiles(const std::vector<std::string>& paths, POINT where) {
    XdndSource source({{"text/uri-list", UriList(paths)}});
    EXPECT_TRUE(source.Ok());
    EXPECT_TRUE(source.MoveTo(where).accepted) << "the drag was refused";
    return source.Drop();
  }

  // Whether the main window shows its two halves with the one at `shaded_x` (0..1) shaded.
  bool ShowsHalves(double shaded_x) {
    const platform::testing::Pixels shot = ScreenPixelsOf(main_);
    if (shot.width == 0) return false;
    const int y = shot.height - 4;  // inside the margin, below the frames
    const int shaded = static_cast<int>(shot.width * shaded_x);
    const int plain = shaded_x < 0.5 ? shot.width * 3 / 4 : shot.width / 4;
    return shot.ColorAt(shaded, y) == GetSysColor(COLOR_BTNFACE) &&
           shot.ColorAt(plain, y) == GetSysColor(COLOR_WINDOW);
  }

  bool WindowGone(const std::string& title) {
    return WaitUntil([&] { return probe_->FindByTitle(title) == 0; });
  }

};

TEST_P(DropProgramTest, LeftHalfGivesGrayRightHalfColourAndTheDragShowsWhich) {
  TestFolder folder;
  const std::string first = folder / "first photo.png";
  const std::string second = folder / "second.jpg";
  vellumark::testing::SavePicture(vellumark::testing::ColourfulPicture(200, 150), first);
  vellumark::testing::SavePicture(vellumark::testing::ColourfulPicture(160, 120), second);

  // Hovering: the halves show, the one under the pointer shaded; leaving brings the lines back.
  {
    XdndSource source({{"text/uri-list", UriList({first})}});
    ASSERT_TRUE(source.Ok());
    EXPECT_TRUE(source.MoveTo(At(main_, 0.2, 0.5)).accepted);
    EXPECT_TRUE(WaitUntil([&] { return ShowsHalves(0.2); })) << "no halves while hovering left";
    if (GetParam() == Desktop::kBareX) {
      platform::testing::SavePng(ScreenPixelsOf(main_),
                                 testsupport::OutputPath("vellumark-drop-hover.png"));
    }
    const XdndSource::Answer right = source.MoveTo(At(main_, 0.8, 0.5));
    EXPECT_TRUE(right.accepted);
    EXPECT_EQ(right.action, "XdndActionCopy");
    EXPECT_TRUE(WaitUntil([&] { return ShowsHalves(0.8); })) << "the right half was not shaded";
    source.Leave();
    EXPECT_EQ(WaitForInstructions(main_), "");
  }
  EXPECT_FALSE(FileExists(first + ".EPS2"));

  const XdndSource::Answer left_drop = DropFiles({first}, At(main_, 0.1, 0.3));
  EXPECT_TRUE(left_drop.accepted);
  EXPECT_EQ(left_drop.action, "XdndActionCopy");
  ASSERT_TRUE(WaitUntil([&] { return FileExists(first + ".EPS2"); }, 30000));
  EXPECT_TRUE(DropFiles({second}, At(main_, 0.9, 0.7)).accepted);
  ASSERT_TRUE(WaitUntil([&] { return FileExists(second + ".EPS2"); }, 30000));
  EXPECT_EQ(WaitForInstructions(main_), "");

  EXPECT_TRUE(IsGray(vellumark::testing::RenderEps(first + ".EPS2", kPixelDpi)));
  EXPECT_FALSE(IsGray(vellumark::testing::RenderEps(second + ".EPS2", kPixelDpi)));
  EXPECT_EQ(probe_->FindByTitle("vellumark"), 0u) << "a clean conversion says nothing";
}

TEST_P(DropProgramTest, FilesConvertOneAfterAnotherAndAFailureGetsItsBox) {
  TestFolder folder;
  const std::string bad = folder / "notes.png";
  const std::string good = folder / "good.png";
  const std::string also = folder / "also good.png";
  vellumark::testing::WriteWholeFile(bad, "a shopping list, not a picture\n");
  vellumark::testing::SavePicture(vellumark::testing::ColourfulPicture(120, 90), good);
  vellumark::testing::SavePicture(vellumark::testing::ColourfulPicture(90, 120), also);

  EXPECT_TRUE(DropFiles({good, bad, also}, At(main_, 0.7, 0.5)).accepted);
  const XWindowId box = WaitForWindow("vellumark");
  ASSERT_NE(box, 0u) << "no message box for the file that failed";
  EXPECT_TRUE(FileExists(good + ".EPS2"));
  EXPECT_FALSE(FileExists(also + ".EPS2")) << "the next file went on under the box";
  Xdotool("key Return");
  EXPECT_TRUE(WindowGone("vellumark"));
  ASSERT_TRUE(WaitUntil([&] { return FileExists(also + ".EPS2"); }, 30000));
  EXPECT_EQ(WaitForInstructions(main_), "");
  EXPECT_EQ(probe_->FindByTitle("vellumark"), 0u);
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"notes.png", "good.png", "good.png.EPS2",
                                                   "also good.png", "also good.png.EPS2"}));
}

TEST_P(DropProgramTest, TextAndWebAddressesAreRefused) {
  const POINT where = At(main_, 0.3, 0.5);
  {
    XdndSource text({{"text/plain", "/tmp/a.png"}, {"UTF8_STRING", "/tmp/a.png"}});
    ASSERT_TRUE(text.Ok());
    const XdndSource::Answer over = text.MoveTo(where);
    EXPECT_TRUE(over.answered);
    EXPECT_FALSE(over.accepted);
    EXPECT_EQ(over.action, "");
    text.Leave();
  }
  {
    using Offers = std::vector<XdndSource::Offer>;
    XdndSource web(Offers{{"text/uri-list", "http://example.org/a.png\r\n"}});
    ASSERT_TRUE(web.Ok());
    EXPECT_TRUE(web.MoveTo(where).accepted);  // what the list holds is known only at the drop
    const XdndSource::Answer dropped = web.Drop();
    EXPECT_TRUE(dropped.answered);
    EXPECT_FALSE(dropped.accepted);
  }
  EXPECT_EQ(WaitForInstructions(main_), "");
  EXPECT_EQ(probe_->FindByTitle("vellumark"), 0u);
  EXPECT_TRUE(vellumark_->Running());
}

TEST_P(DropProgramTest, OnTheOpenDialogAFileIsSelectedAndAFolderOpened) {
  TestFolder folder;
  const std::string picture = folder / "dropped.png";
  vellumark::testing::SavePicture(vellumark::testing::ColourfulPicture(300, 200), picture);
  vellumark::testing::WriteWholeFile(folder / "other.bmp", "");
  const std::string inner_folder = folder / "inner";
  ASSERT_EQ(mkdir(inner_folder.c_str(), 0755), 0);
  const std::string inner = inner_folder + "/inside.png";
  vellumark::testing::SavePicture(vellumark::testing::ColourfulPicture(100, 100), inner);

  ClickAt(At(main_, 0.5, 0.5), 1);
  const XWindowId dialog = WaitForWindow("Open");
  ASSERT_NE(dialog, 0u);

  // A file: previewed (the hook heard of the selection) and opened by Enter.
  EXPECT_TRUE(DropFiles({picture, inner}, At(dialog, 0.3, 0.4)).accepted);
  platform::testing::Pixels shown;
  EXPECT_TRUE(WaitUntil([&] {
    shown = ScreenPixelsOf(dialog);
    return shown.width > 0 && ColourfulPixels(shown, shown.width * 6 / 10) > 2000;
  })) << "the dropped picture was not previewed";
  if (GetParam() == Desktop::kBareX && shown.width > 0) {
    platform::testing::SavePng(shown, testsupport::OutputPath("vellumark-drop-dialog.png"));
  }
  Xdotool("key Return");
  ASSERT_TRUE(WaitUntil([&] { return FileExists(picture + ".EPS2"); }, 30000));
  EXPECT_TRUE(WindowGone("Open"));
  EXPECT_FALSE(FileExists(inner + ".EPS2")) << "only the first file counts";
  // The main window takes clicks again once the dialog's loop has ended and it is repainted.
  ASSERT_EQ(WaitForInstructions(main_), "");

  // A folder: opened, so that a name typed then is found in it.
  ClickAt(At(main_, 0.5, 0.5), 3);
  const XWindowId again = WaitForWindow("Open");
  ASSERT_NE(again, 0u);
  EXPECT_TRUE(DropFiles({inner_folder}, At(again, 0.3, 0.4)).accepted);
  // The keys reach the dialog after the drop: a name relative to the folder shown.
  Xdotool("type --delay 15 'inside.png'");
  Xdotool("key Return");
  ASSERT_TRUE(WaitUntil([&] { return FileExists(inner + ".EPS2"); }, 30000))
      << "the dropped folder was not the one shown";
  EXPECT_TRUE(WindowGone("Open"));
  EXPECT_EQ(WaitForInstructions(main_), "");
}

INSTANTIATE_TEST_SUITE_P(Desktops, DropProgramTest,
                         ::testing::Values(Desktop::kBareX, Desktop::kOpenbox), DesktopName);

}  // namespace
}  // namespace vellumark::apptest
