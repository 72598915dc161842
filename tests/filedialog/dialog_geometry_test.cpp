#include "filedialog/dialog_geometry.h"

#include <gtest/gtest.h>

#include "filedialog/preview_exclusion.h"

namespace vellumark {
namespace {

// The dialog's own fractions, as single-precision values.
constexpr float kLeft = 0.04f;
constexpr float kTop = 0.03f;
constexpr float kWidth = 0.9f;
constexpr float kHeight = 0.83f;

void ExpectRect(const RECT& actual, const RECT& expected, const char* what) {
  EXPECT_EQ(actual.left, expected.left) << what;
  EXPECT_EQ(actual.top, expected.top) << what;
  EXPECT_EQ(actual.right, expected.right) << what;
  EXPECT_EQ(actual.bottom, expected.bottom) << what;
}

struct ScreenCase {
  const char* what;
  int cx, cy;
  LONG width, height;     // the frame window
  POINT position;
  LONG list_height;
  LONG top_8_below;       // a control 8 pixels below the list box
  LONG side;              // the preview pane
  LONG check_down, pane_down;  // how far below the frame's top the check box and pane start
};

// Each value is the single-precision fraction times the screen extent, truncated: 0.9f × 800 is
// 719.99998, so 719, where exact decimals would give 720.
TEST(DialogGeometry, ScreensTakeTheTruncatedSingleFractionProducts) {
  const ScreenCase cases[] = {
      {"1024 x 768", 1024, 768, 921, 637, {40, 23}, 421, 491, 276, 64, 153},
      {"800 x 600", 800, 600, 719, 497, {31, 17}, 329, 385, 215, 50, 120},
      {"1280 x 1024", 1280, 1024, 1151, 849, {51, 30}, 562, 652, 345, 85, 204},
      {"1920 x 1080", 1920, 1080, 1727, 896, {76, 32}, 593, 688, 518, 90, 216},
  };
  for (const ScreenCase& c : cases) {
    EXPECT_EQ(FrameWidth(kWidth, c.cx), c.width) << c.what;
    EXPECT_EQ(FrameHeight(kHeight, c.cy), c.height) << c.what;
    const POINT p = FramePosition(kLeft, kTop, c.cx, c.cy);
    EXPECT_EQ(p.x, c.position.x) << c.what;
    EXPECT_EQ(p.y, c.position.y) << c.what;
    EXPECT_EQ(ListBoxHeight(c.height, c.cy), c.list_height) << c.what;
    EXPECT_EQ(TopBelowListBox(c.height, c.cy, 8), c.top_8_below) << c.what;
    EXPECT_EQ(PreviewSide(kWidth, c.cx), c.side) << c.what;
    // A frame rectangle as the dialog's client coordinates see it: a 4-pixel border and a
    // 22-pixel caption put the client origin at 4, 26 of the window.
    const RECT frame{-4, -26, c.width - 4, c.height - 26};
    EXPECT_EQ(CheckBoxRect(frame, c.cx, c.cy).top, frame.top + c.check_down) << c.what;
    EXPECT_EQ(PreviewRect(frame, kWidth, c.cx, c.cy).top, frame.top + c.pane_down) << c.what;
  }
}

TEST(DialogGeometry, ListBoxWidthIsSixtyFivePercentOfTheFrameLessItsLeft) {
  // 0.65 × 921 = 598.65.
  EXPECT_EQ(ListBoxWidth(921, 10), 588);
  EXPECT_EQ(ListBoxWidth(921, 0), 598);
  EXPECT_EQ(ListBoxWidth(921, -4), 602);
  // Truncated toward zero, not down: 598.65 - 600 = -1.35 gives -1.
  EXPECT_EQ(ListBoxWidth(921, 600), -1);
}

TEST(DialogGeometry, ControlsBelowTheListBoxKeepTheirGap) {
  // 637 - 0.2 × 768 = 483.4, plus the gap.
  EXPECT_EQ(TopBelowListBox(637, 768, 1), 484);
  EXPECT_EQ(TopBelowListBox(637, 768, 8), 491);
  EXPECT_EQ(TopBelowListBox(637, 768, 40), 523);
}

struct ControlRectCase {
  const char* what;
  RECT frame;
  RECT check_box;
  RECT pane;
};

TEST(DialogGeometry, CheckBoxAndPaneHangFromTheFramesRightEdge) {
  // 1024 x 768: 1024 / 6 = 170.67 and 1.02 × 276 = 281.52, so the check box starts 171 and the
  // pane 282 pixels left of F.right while F.right exceeds those; below that the truncation
  // toward zero takes one pixel less.
  const ControlRectCase cases[] = {
      {"headless frame", {-4, -26, 917, 611}, {746, 38, 917, 58}, {635, 127, 911, 403}},
      {"frame without a border", {0, 0, 921, 637}, {750, 64, 921, 84}, {639, 153, 915, 429}},
      {"frame moved on the client", {100, 200, 1021, 837}, {850, 264, 1021, 284},
       {739, 353, 1015, 629}},
      {"right edge left of the pane's width", {-900, 0, 100, 600}, {-70, 64, 100, 84},
       {-181, 153, 95, 429}},
  };
  for (const ControlRectCase& c : cases) {
    ExpectRect(CheckBoxRect(c.frame, 1024, 768), c.check_box, c.what);
    ExpectRect(PreviewRect(c.frame, kWidth, 1024, 768), c.pane, c.what);
  }
}

struct ExclusionCase {
  const char* path;
  bool excluded;
};

TEST(IsExcludedFromPreview, ShortcutsAndArchivesInAnyCase) {
  const ExclusionCase cases[] = {
      {"/home/a/LINK.LNK", true},
      {"/home/a/link.lnk", true},
      {"/home/a/archive.Zip", true},
      {"/home/a/x.zIP", true},
      {".lnk", true},
      {"/home/a/notes.lnk.bmp", false},
      {"/home/a/photo.jpg", false},
      {"/home/a/lnk", false},
      {"/home/a/file.lnkx", false},
      {"/home/a/archive.zi", false},
      {"/home/a/été.lnk", true},
      {"/home/a/photo.ЛНК", false},
      {"lnk", false},
      {"", false},
      {nullptr, false},
  };
  for (const ExclusionCase& c : cases) {
    EXPECT_EQ(IsExcludedFromPreview(c.path), c.excluded) << (c.path ? c.path : "(null)");
  }
}

}  // namespace
}  // namespace vellumark
