// The two commands of the real vellumark, as a person uses them on an X display with and
// without a window manager: a click opens the open-file dialog, the typed name of a picture and
// Enter write an EPS beside it (gray for the left button, colour for the right), Escape writes
// nothing, the same picture twice replaces the output, and a file that fails or a damaged
// picture gives a message box after which the program goes on.
#include <gtest/gtest.h>

#include <Magick++.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#include "platform/api.h"
#include "tests/app/program_fixture.h"
#include "tests/convert/test_folder.h"
#include "tests/convert/test_pictures.h"
#include "tests/support/reference_image.h"

namespace vellumark::apptest {
namespace {

using vellumark::testing::FileExists;
using vellumark::testing::TestFolder;

// 595 pixels across 7 inches: the EPS rendered pixel for pixel.
constexpr double kPixelDpi = 85;

class ConversionProgramTest : public RunningProgramTest {
 protected:
  // A click of `button` at `where` in the main window's client area, holding `modifier`
  // ("ctrl", "shift", ...) when given; the open-file dialog's window, or 0 when none came.
  XWindowId OpenDialog(int button, POINT where, const std::string& modifier = "") {
    // A press soon after the last one, on the same spot with the same button, is a double click,
    // which the main window (like any window of its class) takes for no click at all; a person
    // who wants a second dialog presses again later. Fast conversions bring two clicks within
    // that time.
    std::this_thread::sleep_until(last_click_ +
                                  std::chrono::milliseconds(GetDoubleClickTime() + 100));
    last_click_ = std::chrono::steady_clock::now();
    const RECT client = RectOf(main_);
    const std::string at = std::to_string(client.left + where.x) + " " +
                           std::to_string(client.top + where.y);
    if (modifier.empty()) {
      Xdotool("mousemove " + at + " click " + std::to_string(button));
    } else {
      Xdotool("mousemove " + at + " keydown " + modifier + " click " + std::to_string(button) +
              " keyup " + modifier);
    }
    return WaitForWindow("Open");
  }

  // Types the picture's full name into the dialog's name field (which has the focus when the
  // dialog opens) and presses Enter.
  void ChooseByTypingItsName(const std::string& path) {
    Xdotool("type --delay 15 '" + path + "'");
    Xdotool("key Return");
  }

  // Opens the picture's folder by typing it into the name field, then clicks the picture (the
  // folder's only file) once the file view shows it alone, and waits until the preview pane
  // shows it. The dialog's pixels with the preview, or empty pixels when it did not come.
  platform::testing::Pixels ChooseByClickingInTheView(XWindowId dialog, const std::string& path) {
    const std::string folder = path.substr(0, path.rfind('/'));
    Xdotool("type --delay 15 '" + folder + "'");
    Xdotool("key Return");
    // The file view: the white area below the folder box, on the dialog's left. Its first row
    // holds the picture's icon and name once the folder is read.
    POINT item{};
    platform::testing::Pixels shown;
    if (!WaitUntil([&] {
          shown = ScreenPixelsOf(dialog);
          return shown.width > 0 && FindOnlyItem(shown, &item);
        })) {
      return Failed(shown, "the folder's picture never showed alone in the file view");
    }
    const RECT at = RectOf(dialog);
    ClickAt({at.left + item.x, at.top + item.y}, 1);
    if (!WaitUntil([&] {
          shown = ScreenPixelsOf(dialog);
          return shown.width > 0 && ColourfulPixels(shown, shown.width * 6 / 10) > 2000;
        })) {
      return Failed(shown, "no preview after clicking the picture at " + std::to_string(item.x) +
                               "," + std::to_string(item.y));
    }
    return shown;
  }

  // Reports why the dialog's pixels are not there and keeps the last ones seen for a look.
  static platform::testing::Pixels Failed(const platform::testing::Pixels& last,
                                          const std::string& why) {
    const std::string kept = testsupport::OutputPath("vellumark-dialog-failed.png");
    if (last.width > 0) platform::testing::SavePng(last, kept);
    ADD_FAILURE() << why << " (the dialog as last seen: " << kept << ")";
    return {};
  }

  // The middle of the only item's name in the file view of `shot`: the first run of white at
  // least 40 rows tall in column 40, then the first row below its top with ink in it, with no
  // ink in the rows below it. The view lists a folder as it is read, after the keys that opened
  // it; until then it shows the folder the dialog started in, and a click aimed at that
  // folder's first item can arrive while the view is empty and select nothing.
  static bool FindOnlyItem(const platform::testing::Pixels& shot, POINT* item) {
    auto white = [&](int x, int y) { return (shot.At(x, y) & 0xFFFFFF) == 0xFFFFFF; };
    const int column = 40;
    auto ink_in_row = [&](int y) {  // the first dark pixel of row `y` near the column, or -1
      for (int x = column; x < column + 80; ++x) {
        if (((shot.At(x, y) >> 8) & 0xFF) < 100) return x;
      }
      return -1;
    };
    for (int top = 1; top + 40 < shot.height; ++top) {
      if (!white(column, top) || white(column, top - 1)) continue;
      bool tall = true;
      for (int y = top; y < top + 40 && tall; ++y) tall = white(column, y) || white(column + 30, y);
      if (!tall) continue;
      for (int y = top; y < top + 30; ++y) {
        const int x = ink_in_row(y);
        if (x < 0) continue;
        for (int below = y + 24; below < std::min(y + 200, shot.height); ++below) {
          if (ink_in_row(below) >= 0) return false;
        }
        item->x = x + 20;
        item->y = y + 5;
        return true;
      }
      return false;
    }
    return false;
  }

  // Strongly coloured pixels right of `from_x` (a picture, not the dialog's grays).
  static int ColourfulPixels(const platform::testing::Pixels& shot, int from_x) {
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

  bool WindowGone(const std::string& title) {
    return WaitUntil([&] { return probe_->FindByTitle(title) == 0; });
  }

  // After a command: the dialog (and any box) gone, the instructions back.
  void ExpectBackToTheInstructions() {
    EXPECT_TRUE(WindowGone("Open"));
    EXPECT_EQ(WaitForInstructions(main_), "");
    EXPECT_TRUE(vellumark_->Running());
  }

  std::chrono::steady_clock::time_point last_click_;
};

// The source scaled as the conversion scales it, for comparing with a rendering.
Magick::Image AtOutputSize(const Magick::Image& source, bool gray) {
  Magick::Image expected = source;
  expected.resize(Magick::Geometry("595x446!"));
  if (gray) expected.type(Magick::GrayscaleType);
  return expected;
}

bool IsGray(const Magick::Image& picture) {
  for (std::size_t y = 0; y < picture.rows(); y += 5) {
    for (std::size_t x = 0; x < picture.columns(); x += 5) {
      const auto p = vellumark::testing::PixelAt(picture, x, y);
      if (p.red != p.green || p.green != p.blue) return false;
    }
  }
  return true;
}

TEST_P(ConversionProgramTest, LeftClickWritesAGrayEpsRightClickAColourOneReplacingIt) {
  TestFolder folder;
  const std::string source = folder / "holiday photo.png";
  const Magick::Image picture = vellumark::testing::ColourfulPicture(400, 300);
  vellumark::testing::SavePicture(picture, source);
  const std::string output = source + ".EPS2";

  // Left, anywhere in the window and with a modifier held; the picture picked in the file view,
  // where the pane previews it, and opened with Enter.
  const XWindowId dialog = OpenDialog(1, {700, 500}, "ctrl");
  ASSERT_NE(dialog, 0u) << "no dialog after a left click";
  const platform::testing::Pixels with_preview = ChooseByClickingInTheView(dialog, source);
  ASSERT_GT(with_preview.width, 0) << "the picture was not previewed";
  if (GetParam() == Desktop::kBareX) {
    platform::testing::SavePng(with_preview, testsupport::OutputPath("vellumark-dialog.png"));
  }
  Xdotool("key Return");
  ASSERT_TRUE(WaitUntil([&] { return FileExists(output); }, 30000)) << vellumark_->Errors();
  ExpectBackToTheInstructions();
  const Magick::Image gray = vellumark::testing::RenderEps(output, kPixelDpi);
  EXPECT_TRUE(IsGray(gray));
  EXPECT_GE(vellumark::testing::Psnr(gray, AtOutputSize(picture, true)), 28.0);

  // Right, on the same picture: the colour EPS takes the gray one's place.
  ASSERT_NE(OpenDialog(3, {15, 15}), 0u) << "no dialog after a right click";
  ChooseByTypingItsName(source);
  Magick::Image colour;
  ASSERT_TRUE(WaitUntil([&] {
    if (!WindowGone("Open")) return false;
    colour = vellumark::testing::RenderEps(output, kPixelDpi);
    return !IsGray(colour);
  }, 30000)) << "the output was not replaced by a colour one";
  ExpectBackToTheInstructions();
  EXPECT_GE(vellumark::testing::Psnr(colour, AtOutputSize(picture, false)), 28.0);
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"holiday photo.png", "holiday photo.png.EPS2"}));
}

TEST_P(ConversionProgramTest, CancelWritesNothing) {
  TestFolder folder;
  const std::string source = folder / "kept.png";
  vellumark::testing::SavePicture(vellumark::testing::ColourfulPicture(120, 90), source);
  for (int button : {1, 3}) {
    ASSERT_NE(OpenDialog(button, {200, 400}), 0u);
    Xdotool("type --delay 15 '" + source + "'");  // a name typed, then thought better of
    Xdotool("key Escape");
    ExpectBackToTheInstructions();
  }
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"kept.png"}));
}

TEST_P(ConversionProgramTest, AFileThatFailsGivesAMessageBoxAndTheProgramGoesOn) {
  TestFolder folder;
  const std::string bad = folder / "notes.png";
  vellumark::testing::WriteWholeFile(bad, "a shopping list, not a picture\n");
  ASSERT_NE(OpenDialog(1, {300, 350}), 0u);
  ChooseByTypingItsName(bad);
  const XWindowId box = WaitForWindow("vellumark");
  ASSERT_NE(box, 0u) << "no message box";
  EXPECT_TRUE(WindowGone("Open")) << "the dialog stays behind the box";
  if (GetParam() == Desktop::kBareX) {
    platform::testing::SavePng(ScreenPixelsOf(box),
                               testsupport::OutputPath("vellumark-failure-box.png"));
  }
  Xdotool("key Return");
  EXPECT_TRUE(WindowGone("vellumark"));
  ExpectBackToTheInstructions();
  EXPECT_FALSE(FileExists(bad + ".EPS2"));

  // A damaged picture still converts, with a warning; a sound one converts without a word.
  const std::string whole = folder / "whole.jpg";
  vellumark::testing::SavePicture(vellumark::testing::ColourfulPicture(240, 180), whole);
  const std::string jpeg = vellumark::testing::ReadWholeFile(whole);
  const std::string damaged = folder / "cut short.jpg";
  vellumark::testing::WriteWholeFile(damaged, jpeg.substr(0, jpeg.size() / 2));
  ASSERT_NE(OpenDialog(1, {300, 350}), 0u);
  ChooseByTypingItsName(damaged);
  ASSERT_NE(WaitForWindow("vellumark"), 0u) << "no warning for a damaged picture";
  EXPECT_TRUE(FileExists(damaged + ".EPS2"));
  Xdotool("key Return");
  EXPECT_TRUE(WindowGone("vellumark"));
  // The main window takes clicks again only once the box's loop has ended and it is repainted.
  ExpectBackToTheInstructions();

  ASSERT_NE(OpenDialog(1, {300, 350}), 0u);
  ChooseByTypingItsName(whole);
  ASSERT_TRUE(WaitUntil([&] { return FileExists(whole + ".EPS2"); }, 30000));
  ExpectBackToTheInstructions();
  EXPECT_EQ(probe_->FindByTitle("vellumark"), 0u) << "a clean conversion says nothing";
}

INSTANTIATE_TEST_SUITE_P(Desktops, ConversionProgramTest,
                         ::testing::Values(Desktop::kBareX, Desktop::kOpenbox), DesktopName);

}  // namespace
}  // namespace vellumark::apptest
