// The two commands of the real vellumark, as a person uses them on an X display with and
// without a window manager: a click opens the open-file dialog, the typed name of a picture and
// Enter write an EPS beside it (gray for the left button, colour for the right), Escape writes
// nothing, the same picture twice replaces the output, and a file that fails or a damaged
// picture gives a message box after which the program goes on.
#include <gtest/gtest.h>

#include <Magick++.h>

#include <set>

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

class ConversionProgramTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    vellumark_ = StartVellumark();
    main_ = WaitForWindow("main");
    ASSERT_NE(main_, 0u) << vellumark_->Errors();
    ASSERT_EQ(WaitForInstructions(main_), "");
  }
  void TearDown() override {
    if (vellumark_ && vellumark_->Running()) {
      EXPECT_EQ(vellumark_->Errors(), "");
      Close(main_);
      EXPECT_EQ(vellumark_->WaitForExit(10000), 0);
    }
    ProgramTest::TearDown();
  }

  // A click of `button` at `where` in the main window's client area, holding `modifier`
  // ("ctrl", "shift", ...) when given; the open-file dialog's window, or 0 when none came.
  XWindowId OpenDialog(int button, POINT where, const std::string& modifier = "") {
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

  bool WindowGone(const std::string& title) {
    return WaitUntil([&] { return probe_->FindByTitle(title) == 0; });
  }

  // After a command: the dialog (and any box) gone, the instructions back.
  void ExpectBackToTheInstructions() {
    EXPECT_TRUE(WindowGone("Open"));
    EXPECT_EQ(WaitForInstructions(main_), "");
    EXPECT_TRUE(vellumark_->Running());
  }

  std::unique_ptr<testsupport::Program> vellumark_;
  XWindowId main_ = 0;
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

  // Left, anywhere in the window and with a modifier held.
  const XWindowId dialog = OpenDialog(1, {700, 500}, "ctrl");
  ASSERT_NE(dialog, 0u) << "no dialog after a left click";
  if (GetParam() == Desktop::kBareX) {
    platform::testing::SavePng(ScreenPixelsOf(dialog),
                               testsupport::OutputPath("vellumark-dialog.png"));
  }
  ChooseByTypingItsName(source);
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
