// Fills, outlines, lines and pixels, checked pixel for pixel on small bitmaps.
#include <gtest/gtest.h>

#include "gdi_test_support.h"

namespace {

using gdi_test::DibCanvas;
using gdi_test::kBlack;
using gdi_test::kWhite;

// The tests paint through GDI calls on small DibCanvas bitmaps, then compare the result either as
// rows of characters built by Picture with this legend or as single pixels. Legend values are in
// DIB order, with red in the high colour byte, while GetPixel and RGB use COLORREF order, with red
// in the low byte. A pixel outside the legend shows as '?', so a stray colour fails the
// comparison.
const std::vector<std::pair<char, std::uint32_t>> kLegend = {
    {'.', kWhite}, {'#', kBlack}, {'r', gdi_test::kRed}, {'g', gdi_test::kGreen}};

TEST(FillRect, SystemColourBrushValuesFillWithThatColour) {
  const int indices[] = {COLOR_WINDOW, COLOR_BTNFACE, COLOR_SCROLLBAR, COLOR_HIGHLIGHT,
                         COLOR_BTNSHADOW};
  for (int index : indices) {
    SCOPED_TRACE(index);
    DibCanvas canvas(3, 3, 0x00ABCDEF);
    // The right and bottom edges are excluded, so this covers x 1 to 2 and y 0 to 1; (0, 0) and
    // (1, 2) lie just outside and must keep the canvas colour.
    const RECT r{1, 0, 3, 2};
    // A system colour is passed as its index plus one, since COLOR_SCROLLBAR is 0 and would
    // otherwise be a null brush.
    EXPECT_NE(FillRect(canvas.dc(), &r, reinterpret_cast<HBRUSH>(std::uintptr_t(index + 1))), 0);
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 0), GetSysColor(index));
    EXPECT_EQ(GetPixel(canvas.dc(), 2, 1), GetSysColor(index));
    EXPECT_EQ(canvas.At(0, 0), 0x00ABCDEFu);
    EXPECT_EQ(canvas.At(1, 2), 0x00ABCDEFu);
    // The brush GetSysColorBrush hands out paints the same.
    DibCanvas again(1, 1);
    const RECT one{0, 0, 1, 1};
    FillRect(again.dc(), &one, GetSysColorBrush(index));
    EXPECT_EQ(GetPixel(again.dc(), 0, 0), GetSysColor(index));
  }
}

TEST(SystemColours, ClassicLightTheme) {
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
  EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), RGB(255, 255, 255));
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  EXPECT_GT(GetGValue(face), 190);  // light gray
  EXPECT_LT(GetGValue(shadow), GetGValue(face));
  // The 0 for a bad index equals black, so the colour alone cannot signal failure; the brush
  // lookup returns null instead.
  EXPECT_EQ(GetSysColor(-1), 0u);
  EXPECT_EQ(GetSysColorBrush(999), nullptr);
}

TEST(FillRect, StockAndSolidBrushesAndEdges) {
  DibCanvas canvas(4, 3);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT all{-5, -5, 50, 50};  // clipped to the bitmap
  EXPECT_NE(FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
  const RECT part{1, 1, 3, 2};
  EXPECT_NE(FillRect(canvas.dc(), &part, red), 0);
  const RECT backwards{3, 2, 1, 1};  // right < left: nothing
  // An empty rectangle still counts as success, as does NULL_BRUSH below. Had this white fill
  // painted anything, a '.' would show in the picture.
  EXPECT_NE(FillRect(canvas.dc(), &backwards, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 0);
  EXPECT_NE(FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 0);
  EXPECT_EQ(canvas.Picture(kLegend), (std::vector<std::string>{"####", "#rr#", "####"}));
  EXPECT_EQ(FillRect(canvas.dc(), &part, nullptr), 0);
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_EQ(FillRect(canvas.dc(), &part, red), 0);  // a deleted brush is unknown
}

TEST(Outlines, FrameRectangleAndFocus) {
  DibCanvas canvas(6, 5);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT frame{0, 0, 4, 3};
  FrameRect(canvas.dc(), &frame, red);
  EXPECT_EQ(canvas.Picture(kLegend),
            (std::vector<std::string>{"rrrr..", "r..r..", "rrrr..", "......", "......"}));

  // Rectangle: black pen outline, current brush inside, right and bottom edges excluded.
  DibCanvas box(6, 5);
  HGDIOBJ old_brush = SelectObject(box.dc(), red);
  EXPECT_TRUE(Rectangle(box.dc(), 1, 1, 5, 5));
  EXPECT_EQ(box.Picture(kLegend),
            (std::vector<std::string>{"......", ".####.", ".#rr#.", ".#rr#.", ".####."}));
  // The brush has to leave the context before DeleteObject below, because box outlives that call
  // and a selected object cannot be deleted.
  SelectObject(box.dc(), old_brush);

  // The focus rectangle inverts every other outline pixel; drawing it again undoes it.
  DibCanvas focus(4, 3);
  const RECT f{0, 0, 4, 3};
  DrawFocusRect(focus.dc(), &f);
  // The inverted outline pixels are those where x + y is even: (3, 1) flips, (0, 1) does not.
  EXPECT_EQ(focus.Picture(kLegend), (std::vector<std::string>{"#.#.", "...#", "#.#."}));
  DrawFocusRect(focus.dc(), &f);
  EXPECT_EQ(focus.Picture(kLegend), (std::vector<std::string>{"....", "....", "...."}));
  DeleteObject(red);
}

TEST(Lines, IncludeTheFirstPointAndExcludeTheLast) {
  DibCanvas canvas(5, 5);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(canvas.dc(), red);
  // Starting from -1 shows that MoveToEx really wrote the old position, which is 0 in a new
  // context.
  POINT previous{-1, -1};
  MoveToEx(canvas.dc(), 0, 0, &previous);
  EXPECT_EQ(previous.x, 0);
  LineTo(canvas.dc(), 4, 0);
  // LineTo leaves the position at its undrawn end point, so this second line starts at (4, 0) and
  // fills the corner the first one left out.
  LineTo(canvas.dc(), 4, 4);
  MoveToEx(canvas.dc(), 0, 1, nullptr);
  // Draws (0, 1), (1, 2) and (2, 3), stopping before (3, 4).
  LineTo(canvas.dc(), 3, 4);  // diagonal
  EXPECT_EQ(canvas.Picture(kLegend),
            (std::vector<std::string>{"rrrrr", "r...r", ".r..r", "..r.r", "....."}));
  // A line far longer than the bitmap costs only what shows.
  MoveToEx(canvas.dc(), -2000000000, 4, nullptr);
  // The span is 4,000,000,000, more than a signed 32-bit integer holds, so the length must not be
  // computed in that type.
  LineTo(canvas.dc(), 2000000000, 4);
  EXPECT_EQ(canvas.Picture(kLegend)[4], "rrrrr");
  SelectObject(canvas.dc(), old);
  EXPECT_TRUE(DeleteObject(red));
}

TEST(Pixels, SetAndGetOutsideTheBitmap) {
  DibCanvas canvas(2, 2);
  EXPECT_EQ(SetPixel(canvas.dc(), 1, 1, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), RGB(1, 2, 3));
  // Three different channel values expose a red and blue swap: the COLORREF is 0x00030201, the
  // stored pixel 0x00010203.
  EXPECT_EQ(canvas.At(1, 1), 0x00010203u);
  EXPECT_EQ(SetPixel(canvas.dc(), 2, 0, RGB(1, 2, 3)), CLR_INVALID);
  EXPECT_EQ(SetPixel(canvas.dc(), -1, 0, RGB(1, 2, 3)), CLR_INVALID);
  EXPECT_EQ(GetPixel(canvas.dc(), 0, 2), CLR_INVALID);
  EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
}

TEST(Rectangles, Helpers) {
  RECT r;
  SetRect(&r, 1, 2, 5, 6);
  RECT other{4, 5, 10, 10};
  RECT out;
  EXPECT_TRUE(IntersectRect(&out, &r, &other));
  EXPECT_TRUE(EqualRect(&out, &(const RECT&)RECT{4, 5, 5, 6}));
  const RECT far{20, 20, 30, 30};
  // A failed intersection also overwrites the output with an empty rectangle, replacing the
  // earlier result.
  EXPECT_FALSE(IntersectRect(&out, &r, &far));
  EXPECT_TRUE(IsRectEmpty(&out));
  EXPECT_TRUE(UnionRect(&out, &r, &other));
  EXPECT_TRUE(EqualRect(&out, &(const RECT&)RECT{1, 2, 10, 10}));
  const RECT empty{0, 0, 0, 0};
  // An empty input is ignored; taking in its corner at (0, 0) would give {0, 0, 5, 6} instead of
  // r.
  EXPECT_TRUE(UnionRect(&out, &empty, &r));
  EXPECT_TRUE(EqualRect(&out, &r));
  // Inflating moves every side outwards, from {1, 2, 5, 6} to {0, 0, 6, 8}; the offset then gives
  // {-1, -1, 5, 7}.
  InflateRect(&out, 1, 2);
  OffsetRect(&out, -1, -1);
  EXPECT_TRUE(EqualRect(&out, &(const RECT&)RECT{-1, -1, 5, 7}));
  EXPECT_TRUE(PtInRect(&r, POINT{1, 2}));
  EXPECT_FALSE(PtInRect(&r, POINT{5, 2}));  // right edge excluded
  EXPECT_FALSE(PtInRect(&r, POINT{1, 6}));
}

}  // namespace
