// Platform-free pieces of the dialog manager: dialog units, and what a message box holds and
// where.
#include <gtest/gtest.h>

#include "platform/dialogs/dialog_units.h"
#include "platform/dialogs/message_box_layout.h"
#include "platform/window/messages.h"

namespace platform::dialogs {
namespace {

TEST(DialogUnits, MulDivRoundsHalfAwayFromZero) {
  struct Case {
    int value, numerator, denominator, expected;
  };
  const Case cases[] = {
      {10, 6, 4, 15},   // exact
      {1, 6, 4, 2},     // 1.5 rounds up
      {3, 7, 8, 3},     // 2.625
      {5, 13, 8, 8},    // 8.125
      {-1, 6, 4, -2},   // -1.5 rounds away from zero
      {7, 1, -2, -4},   // negative divisor: -3.5
      {1, 1, 0, -1},    // division by zero answers -1, as the platform's MulDiv
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MulDivRound(c.value, c.numerator, c.denominator), c.expected)
        << c.value << " * " << c.numerator << " / " << c.denominator;
  }
}

TEST(DialogUnits, QuarterWidthAcrossEighthHeightDown) {
  // Base units 6 × 13 (an average width of 6 pixels, a height of 13).
  const RECT pixels = DialogUnitsToPixels({7, 9, 57, 23}, {6, 13});
  EXPECT_EQ(pixels.left, 11);    // 7 × 6 / 4 = 10.5
  EXPECT_EQ(pixels.top, 15);     // 9 × 13 / 8 = 14.625
  EXPECT_EQ(pixels.right, 86);   // 57 × 6 / 4 = 85.5
  EXPECT_EQ(pixels.bottom, 37);  // 23 × 13 / 8 = 37.375
}

TEST(DialogUnits, AverageWidthOfTheAlphabetRounds) {
  EXPECT_EQ(AverageWidthFromAlphabet(312), 6);  // 6.0
  EXPECT_EQ(AverageWidthFromAlphabet(337), 6);  // 6.48
  EXPECT_EQ(AverageWidthFromAlphabet(338), 7);  // 6.5
}

TEST(MessageBoxContents, ButtonsDefaultAndEscapePerType) {
  struct Case {
    UINT type;
    std::vector<int> ids;
    std::size_t default_index;
    int escape;
  };
  const Case cases[] = {
      {MB_OK, {IDOK}, 0, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, 1, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {IDABORT, IDRETRY, IDIGNORE}, 2, 0},
      {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, 0, IDCANCEL},
      {MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, 1, 0},
      {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, 0, IDCANCEL},
      {MB_OK | MB_DEFBUTTON3, {IDOK}, 0, IDOK},  // a default past the last button: the first
      {MB_OK | MB_ICONERROR, {IDOK}, 0, IDOK},
      {0x0000000E, {IDOK}, 0, IDOK},  // an unknown type shows OK alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::vector<int> ids;
    for (const MessageBoxButton& b : MessageBoxButtons(c.type)) ids.push_back(b.id);
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(MessageBoxDefaultIndex(c.type, ids.size()), c.default_index);
    EXPECT_EQ(MessageBoxEscapeAnswer(c.type), c.escape);
  }
}

TEST(MessageBoxLayout, TextAboveACentredRowOfButtons) {
  const MessageBoxMetrics m;  // margin 12, gap 16, buttons 75 × 23 with 6 between
  const MessageBoxLayout wide = LayOutMessageBox({300, 30}, 100, 2);
  EXPECT_EQ(wide.client.cx, 324);
  EXPECT_EQ(wide.client.cy, 12 + 30 + 16 + 23 + 12);
  EXPECT_EQ(wide.text.left, 12);
  EXPECT_EQ(wide.text.right, 312);
  ASSERT_EQ(wide.buttons.size(), 2u);
  EXPECT_EQ(wide.buttons[0].left, (324 - 156) / 2);
  EXPECT_EQ(wide.buttons[1].left - wide.buttons[0].right, m.button_gap);
  EXPECT_EQ(wide.buttons[0].top, 12 + 30 + 16);

  // Short text: the buttons, then the caption, set the width.
  EXPECT_EQ(LayOutMessageBox({20, 15}, 0, 3).client.cx, 3 * 75 + 2 * 6 + 24);
  EXPECT_EQ(LayOutMessageBox({20, 15}, 260, 1).client.cx, 260);
  EXPECT_EQ(LayOutMessageBox({20, 15}, 0, 1).client.cx, m.min_width);
}

}  // namespace
}  // namespace platform::dialogs
