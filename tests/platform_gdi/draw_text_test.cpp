// DrawTextA: alignment in the rectangle, line breaking, the end ellipsis, the mnemonic prefix,
// and clipping to the rectangle.
#include <gtest/gtest.h>

#include <string>

#include "gdi_test_support.h"

namespace {

using gdi_test::DibCanvas;

// Has to differ from both the text background and the ink, since DrawnBox takes exactly this value
// to mean "never drawn on".
constexpr std::uint32_t kSentinel = 0x0000FF00;
constexpr std::uint32_t kYellow = 0x00FFFF00;  // the background colour used below

// Measures in the font currently selected into dc, so expectations hold only for drawing done with
// that same font.
SIZE Extent(HDC dc, const std::string& text) {
  SIZE size{};
  GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
  return size;
}

// The box of pixels that are the opaque background colour or darker ink: everything not the
// sentinel.
RECT DrawnBox(const DibCanvas& c) {
  // Starts inverted so that the first drawn pixel sets all four sides; if nothing was drawn it
  // stays inverted. Right and bottom are exclusive: a lone pixel at (3, 2) gives {3, 2, 4, 3}.
  RECT box{c.width(), c.height(), 0, 0};
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      if (c.At(x, y) == kSentinel) continue;
      box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
             std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
    }
  }
  return box;
}

TEST(DrawText, AlignsTheTextBoxInTheRectangle) {
  struct Case {
    const char* name;
    UINT format;
    // Expected left and top of the text box, given the rectangle {10, 4, 190, 44} and a text
    // box of w × h.
    int (*left)(int w);
    int (*top)(int h);
  };
  // For a 60 × 16 text box, the centred left is 10 + (180 - 60) / 2 = 70 and the vertically
  // centred top is 4 + (40 - 16) / 2 = 16.
  const Case cases[] = {
      {"left top", DT_LEFT | DT_SINGLELINE, [](int) { return 10; }, [](int) { return 4; }},
      {"centre", DT_CENTER | DT_SINGLELINE, [](int w) { return 10 + (180 - w) / 2; },
       [](int) { return 4; }},
      {"right", DT_RIGHT | DT_SINGLELINE, [](int w) { return 190 - w; }, [](int) { return 4; }},
      {"vertical centre", DT_SINGLELINE | DT_VCENTER, [](int) { return 10; },
       [](int h) { return 4 + (40 - h) / 2; }},
      {"bottom right", DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, [](int w) { return 190 - w; },
       [](int h) { return 44 - h; }},
      {"vertical centre needs single line", DT_VCENTER, [](int) { return 10; },
       [](int) { return 4; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DibCanvas canvas(200, 50, kSentinel);
    // Text is drawn with an opaque background by default, so the whole text box gets painted.
    // DrawnBox can then be compared with the measured extent, which includes blank margins around
    // the glyphs.
    SetBkColor(canvas.dc(), RGB(255, 255, 0));
    const SIZE size = Extent(canvas.dc(), "Align me");
    RECT r{10, 4, 190, 44};
    const int result = DrawTextA(canvas.dc(), "Align me", -1, &r, c.format);
    const RECT box = DrawnBox(canvas);
    EXPECT_EQ(box.left, c.left(size.cx));
    EXPECT_EQ(box.top, c.top(size.cy));
    EXPECT_EQ(box.right - box.left, size.cx);
    EXPECT_EQ(box.bottom - box.top, size.cy);
    // With vertical alignment the result runs from the rectangle's top (4) to the bottom of the
    // text, not just over its height. A 16-pixel line at the bottom ends at 44 and returns 40.
    // DT_VCENTER without DT_SINGLELINE falls to the other branch.
    if (c.format & (DT_VCENTER | DT_BOTTOM) && c.format & DT_SINGLELINE) {
      EXPECT_EQ(result, box.bottom - 4);
    } else {
      EXPECT_EQ(result, size.cy);
    }
  }
}

TEST(DrawText, WordBreakAndLineBreaksMeasureWithCalcRect) {
  DibCanvas canvas(10, 10);
  const SIZE pair = Extent(canvas.dc(), "one two");
  // Exactly as wide as "one two", so the five words break into "one two", "one two" and "one". The
  // height of 1 does not matter, as DT_CALCRECT draws nothing and rewrites the bottom.
  RECT r{5, 5, 5 + pair.cx, 6};
  EXPECT_EQ(DrawTextA(canvas.dc(), "one two one two one", -1, &r, DT_WORDBREAK | DT_CALCRECT),
            3 * pair.cy);
  EXPECT_EQ(r.right, 5 + pair.cx);
  EXPECT_EQ(r.bottom, 5 + 3 * pair.cy);

  // A word wider than the rectangle keeps its own line.
  RECT narrow{0, 0, 3, 0};
  EXPECT_EQ(DrawTextA(canvas.dc(), "wide words", -1, &narrow, DT_WORDBREAK | DT_CALCRECT),
            2 * pair.cy);
  // The width grows from 3 to that of the widest word, since a word is not split.
  EXPECT_EQ(narrow.right, Extent(canvas.dc(), "words").cx);

  RECT lines{0, 0, 100, 0};
  // "\r\n" counts as one break, which makes three lines, and the right side shrinks from 100 to
  // the widest of them.
  EXPECT_EQ(DrawTextA(canvas.dc(), "a\r\nbb\nc", -1, &lines, DT_CALCRECT), 3 * pair.cy);
  EXPECT_EQ(lines.right, Extent(canvas.dc(), "bb").cx);
  RECT single{0, 0, 100, 0};
  // DT_SINGLELINE keeps the newline from starting a second line.
  EXPECT_EQ(DrawTextA(canvas.dc(), "a\nb", -1, &single, DT_CALCRECT | DT_SINGLELINE), pair.cy);
}

TEST(DrawText, EndEllipsisKeepsTheLongestPrefixThatFits) {
  DibCanvas canvas(300, 30, kSentinel);
  SetBkColor(canvas.dc(), RGB(255, 255, 0));
  const std::string text = "A rather long caption that cannot fit";
  // Half the full width guarantees that the text cannot fit whole.
  const int width = Extent(canvas.dc(), text).cx / 2;
  std::string expected;
  // The test comes before the decrement, so k runs from size - 1 down to 0 without wrapping below
  // zero. Going downwards makes the first hit the longest prefix that fits together with its dots.
  for (std::size_t k = text.size(); k-- > 0;) {
    if (Extent(canvas.dc(), text.substr(0, k) + "...").cx <= width) {
      expected = text.substr(0, k) + "...";
      break;
    }
  }
  RECT measure{0, 0, width, 30};
  DrawTextA(canvas.dc(), text.c_str(), -1, &measure, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_EQ(measure.right, Extent(canvas.dc(), expected).cx);

  // A fresh rectangle is needed because DT_CALCRECT has changed the other one. With left at 0, the
  // drawn right edge equals the text width.
  RECT r{0, 0, width, 30};
  DrawTextA(canvas.dc(), text.c_str(), -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_EQ(DrawnBox(canvas).right, Extent(canvas.dc(), expected).cx);

  // A short text is left alone.
  RECT roomy{0, 0, 300, 30};
  DrawTextA(canvas.dc(), "Short", -1, &roomy, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_EQ(roomy.right, Extent(canvas.dc(), "Short").cx);
}

TEST(DrawText, WithoutEllipsisTheTextIsCutAtTheRectangle) {
  DibCanvas canvas(200, 30, kSentinel);
  SetBkColor(canvas.dc(), RGB(255, 255, 0));
  RECT r{20, 5, 60, 25};
  DrawTextA(canvas.dc(), "Too long for this box", -1, &r, DT_SINGLELINE);
  const RECT box = DrawnBox(canvas);
  // Paint on both side edges shows that the text fills the 40-pixel width and is cut there.
  EXPECT_EQ(box.left, 20);
  EXPECT_EQ(box.right, 60);
  EXPECT_LE(box.bottom, 25);
}

TEST(DrawText, MnemonicPrefixUnderlinesTheNextCharacter) {
  DibCanvas canvas(10, 10);
  struct Case {
    const char* text;
    UINT format;
    const char* shown;
  };
  const Case widths[] = {
      {"&File", 0, "File"},
      {"&File", DT_NOPREFIX, "&File"},
      {"Save && Quit", 0, "Save & Quit"},
      {"&File", DT_HIDEPREFIX, "File"},
  };
  for (const Case& c : widths) {
    SCOPED_TRACE(c.text);
    RECT r{0, 0, 500, 0};
    // The rectangle starts at 0, so the calculated right side is the width of the characters
    // shown, without the prefix marks.
    DrawTextA(canvas.dc(), c.text, -1, &r, c.format | DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(r.right, Extent(canvas.dc(), c.shown).cx);
  }

  // The underline: a row of text colour under the "F" only, absent with DT_HIDEPREFIX.
  auto underline_width = [](UINT format) {
    DibCanvas c(100, 30);
    // Keeps the background colour out of the picture, leaving only the ink to look at.
    SetBkMode(c.dc(), TRANSPARENT);
    RECT r{0, 0, 100, 30};
    DrawTextA(c.dc(), "&File", -1, &r, DT_SINGLELINE | format);
    int widest = 0;
    for (int y = 0; y < 30; ++y) {
      int run = 0;
      for (int x = 0; x < 100; ++x) {
        // Any pixel that is not pure black ends the run. The longest run in any row stands for the
        // underline, as the strokes of the letters are expected to be shorter than the full width
        // of "F".
        run = c.At(x, y) == gdi_test::kBlack ? run + 1 : 0;
        widest = std::max(widest, run);
      }
    }
    return widest;
  };
  const int f_width = Extent(canvas.dc(), "F").cx;
  // Equality rules out a line that is too short as well as one reaching under "ile".
  EXPECT_EQ(underline_width(0), f_width);
  EXPECT_LT(underline_width(DT_HIDEPREFIX), f_width);
}

}  // namespace
