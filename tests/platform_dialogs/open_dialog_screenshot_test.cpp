// The open-file dialog in list view on a folder of pictures, saved as a PNG for a person to look
// at, with a few checks that it is drawn as a dialog with a file list.
#include <gtest/gtest.h>

#include "open_dialog_support.h"

namespace open_dialog_test {
namespace {

using platform::testing::Click;
using platform::testing::PressKey;

class OpenDialogScreenshotTest : public OpenDialogTest {};

TEST_F(OpenDialogScreenshotTest, ListViewOfAFolderOfPictures) {
  TestTree tree;
  for (const char* folder : {"Holidays 2023", "Scans", "old"}) tree.Folder(folder);
  for (const char* file : {"img1.jpg", "img2.jpg", "img10.jpg", "IMG_0042.JPG", "beach.png", "dunes.png",
                           "harbour at night, long exposure from the pier.tif", "map.bmp",
                           "notes.txt", "portrait.jpg", "sunset.jpg", "tide.png", "\xff\xfe odd bytes.png",
                           "zebra.jpg", "Zoo.png"}) {
    tree.File(file);
  }
  OpenRun run;
  run.initial_dir = tree.Path();
  run.SetFilter("All files (*.*)|*.*|Pictures|*.bmp;*.jpg;*.png;*.tif");
  const std::string png = std::string(VELLUMARK_BINARY_DIR) + "/open_dialog_list_view.png";
  bool saved = false;
  platform::testing::Pixels pixels;
  run.script.When([&](HWND f) { return Shows(f, tree.Path()); }, [&](HWND f) { Click(ItemPoint(f, "img10.jpg")); })
      .Then([&](HWND f) {
        saved = platform::testing::SaveWindowPng(f, png);
        pixels = platform::testing::ReadWindowPixels(GetDlgItem(f, lst2));
        PressKey(VK_ESCAPE);
      });
  RunOpenDialog(run);
  EXPECT_TRUE(saved) << png;
  ASSERT_GT(pixels.width, 0);
  // The view is a white field inside a sunken edge, with the selected name on the highlight.
  EXPECT_EQ(pixels.ColorAt(pixels.width / 2, pixels.height - 30), GetSysColor(COLOR_WINDOW));
  bool highlight = false;
  for (int y = 0; y < pixels.height && !highlight; ++y) {
    for (int x = 0; x < pixels.width && !highlight; ++x) highlight = pixels.ColorAt(x, y) == GetSysColor(COLOR_HIGHLIGHT);
  }
  EXPECT_TRUE(highlight);
}

}  // namespace
}  // namespace open_dialog_test
