// Text: TextOutA draws at the point with the context's colours, its opaque box is exactly the
// extent GetTextExtentPoint32A reports, UTF-8 with accents renders, fonts follow their
// description.
#include <gtest/gtest.h>

#include <string>

#include "gdi_test_support.h"

namespace {

using gdi_test::DibCanvas;

constexpr std::uint32_t kSentinel = 0x0000FF00;  // green, in no text drawn here

SIZE Extent(HDC dc, const std::string& text) {
  SIZE size{-1, -1};
  EXPECT_TRUE(GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size));
  return size;
}

// The bounding box of pixels that differ from `background`; empty if none.
RECT InkBox(const DibCanvas& c, std::uint32_t background) {
  RECT box{c.width(), c.height(), 0, 0};
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      if (c.At(x, y) == background) continue;
      box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
             std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
    }
  }
  return box;
}

bool Contains(const RECT& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

TEST(TextOut, OpaqueBackgroundCoversExactlyTheExtent) {
  for (const std::string text : {"Hello, World", "Ag", "Crème brûlée", "i"}) {
    SCOPED_TRACE(text);
    DibCanvas canvas(220, 40, kSentinel);
    SetBkColor(canvas.dc(), RGB(255, 255, 0));
    SetTextColor(canvas.dc(), RGB(0, 0, 255));
    const SIZE size = Extent(canvas.dc(), text);
    ASSERT_GT(size.cx, 0);
    ASSERT_TRUE(TextOutA(canvas.dc(), 7, 5, text.data(), static_cast<int>(text.size())));
    const RECT box{7, 5, 7 + size.cx, 5 + size.cy};
    int ink = 0, exact_text = 0;
    for (int y = 0; y < canvas.height(); ++y) {
      for (int x = 0; x < canvas.width(); ++x) {
        const std::uint32_t p = canvas.At(x, y);
        ASSERT_EQ(Contains(box, x, y), p != kSentinel) << x << "," << y;
        if (Contains(box, x, y) && p != 0x00FFFF00) ++ink;  // not the yellow background
        if (p == 0x000000FF) ++exact_text;
      }
    }
    EXPECT_GT(ink, 3);
    EXPECT_GT(exact_text, 0);  // fully covered pixels take the text colour exactly
  }
}

TEST(TextOut, TransparentModeLeavesTheBackgroundAndExtentsAdd) {
  DibCanvas canvas(120, 30, kSentinel);
  EXPECT_EQ(SetBkMode(canvas.dc(), TRANSPARENT), OPAQUE);
  ASSERT_TRUE(TextOutA(canvas.dc(), 4, 4, "Wx", 2));
  const RECT ink = InkBox(canvas, kSentinel);
  const SIZE size = Extent(canvas.dc(), "Wx");
  EXPECT_FALSE(IsRectEmpty(&ink));
  EXPECT_GE(ink.left, 4);
  EXPECT_LE(ink.right, 4 + size.cx + 1);
  EXPECT_EQ(canvas.At(4, 4), kSentinel);  // the cell's corner holds no ink
  EXPECT_EQ(Extent(canvas.dc(), "W").cx + Extent(canvas.dc(), "x").cx, size.cx);
  // Nothing to draw: the cell height all the same.
  const SIZE empty = Extent(canvas.dc(), "");
  EXPECT_EQ(empty.cx, 0);
  EXPECT_EQ(empty.cy, size.cy);
}

TEST(TextOut, AccentedUtf8RendersAsOneGlyphPerCharacter) {
  DibCanvas plain(60, 30), accented(60, 30);
  // "é" is two bytes of UTF-8 and one character as wide as "e".
  EXPECT_EQ(Extent(plain.dc(), "\xC3\xA9").cx, Extent(plain.dc(), "e").cx);
  SetBkMode(plain.dc(), TRANSPARENT);
  SetBkMode(accented.dc(), TRANSPARENT);
  TextOutA(plain.dc(), 2, 2, "e", 1);
  TextOutA(accented.dc(), 2, 2, "\xC3\xA9", 2);
  const RECT e = InkBox(plain, gdi_test::kWhite);
  const RECT e_acute = InkBox(accented, gdi_test::kWhite);
  ASSERT_FALSE(IsRectEmpty(&e_acute));
  EXPECT_LT(e_acute.top, e.top - 1);  // the accent stands above the letter
  EXPECT_EQ(e_acute.bottom, e.bottom);

  // Broken UTF-8 still draws (a replacement character), it does not fail or overrun.
  DibCanvas broken(60, 30);
  EXPECT_TRUE(TextOutA(broken.dc(), 2, 2, "a\xC3", 2));
  EXPECT_GT(Extent(broken.dc(), "a\xC3").cx, Extent(broken.dc(), "a").cx);
}

TEST(Fonts, DescriptionDecidesSizeWeightAndDecoration) {
  DibCanvas canvas(10, 10);
  TEXTMETRICA system{};
  ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &system));
  EXPECT_EQ(system.tmWeight, FW_BOLD);  // a context starts with the bold system font
  EXPECT_EQ(system.tmHeight, system.tmAscent + system.tmDescent);
  EXPECT_GE(system.tmHeight, 13);
  EXPECT_LE(system.tmHeight, 18);

  HGDIOBJ old = SelectObject(canvas.dc(), GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA gui{};
  ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &gui));
  EXPECT_EQ(gui.tmWeight, FW_NORMAL);
  EXPECT_LT(gui.tmHeight, system.tmHeight);
  EXPECT_GT(gui.tmAveCharWidth, 3);
  const LONG gui_width = Extent(canvas.dc(), "Hello").cx;

  // A positive height is the cell height, exactly; a negative one the character height.
  HFONT cell = CreateFontA(30, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
  HFONT bold = CreateFontA(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
  SelectObject(canvas.dc(), cell);
  TEXTMETRICA big{};
  GetTextMetricsA(canvas.dc(), &big);
  EXPECT_EQ(big.tmHeight, 30);
  EXPECT_GT(big.tmInternalLeading, 0);
  SelectObject(canvas.dc(), bold);
  EXPECT_GT(Extent(canvas.dc(), "Hello").cx, gui_width);
  SelectObject(canvas.dc(), old);
  EXPECT_TRUE(DeleteObject(cell));
  EXPECT_TRUE(DeleteObject(bold));

  LOGFONTA described{};
  ASSERT_EQ(GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof described, &described),
            static_cast<int>(sizeof described));
  EXPECT_LT(described.lfHeight, 0);
}

TEST(Fonts, UnderlineSpansTheExtentAndItalicSlants) {
  LOGFONTA description{};
  description.lfHeight = -16;
  description.lfWeight = FW_NORMAL;
  description.lfUnderline = 1;
  HFONT underlined = CreateFontIndirectA(&description);
  description.lfUnderline = 0;
  description.lfItalic = 1;
  HFONT italic = CreateFontIndirectA(&description);
  description.lfItalic = 0;
  HFONT upright = CreateFontIndirectA(&description);

  DibCanvas canvas(100, 30);
  SetBkMode(canvas.dc(), TRANSPARENT);
  HGDIOBJ old = SelectObject(canvas.dc(), underlined);
  ASSERT_TRUE(TextOutA(canvas.dc(), 3, 2, "ab", 2));
  const SIZE size = Extent(canvas.dc(), "ab");
  // Some row below the baseline is black across the whole extent.
  bool full_row = false;
  for (int y = 2; y < 2 + size.cy && !full_row; ++y) {
    bool all = true;
    for (int x = 3; x < 3 + size.cx; ++x) all = all && canvas.At(x, y) == gdi_test::kBlack;
    full_row = all;
  }
  EXPECT_TRUE(full_row);

  DibCanvas slanted(60, 30), straight(60, 30);
  SelectObject(slanted.dc(), italic);
  SelectObject(straight.dc(), upright);
  TextOutA(slanted.dc(), 2, 2, "l", 1);
  TextOutA(straight.dc(), 2, 2, "l", 1);
  const RECT lean = InkBox(slanted, gdi_test::kWhite);
  const RECT stand = InkBox(straight, gdi_test::kWhite);
  EXPECT_GT(lean.right - lean.left, stand.right - stand.left);  // an "l" leaning over is wider

  SelectObject(canvas.dc(), old);
  SelectObject(slanted.dc(), old);
  SelectObject(straight.dc(), old);
  EXPECT_TRUE(DeleteObject(underlined));
  EXPECT_TRUE(DeleteObject(italic));
  EXPECT_TRUE(DeleteObject(upright));
}

}  // namespace
