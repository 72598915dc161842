// Text in every script: what GetTextExtentPoint32A measures is exactly what TextOutA and
// DrawTextA draw for Chinese, Arabic, Devanagari, Greek, Cyrillic and mixed strings; Latin text
// keeps DejaVu Sans's own advances; characters fall back to faces that have them, and one that
// no face has shows a box.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "gdi_test_support.h"

namespace {

using gdi_test::DibCanvas;

constexpr std::uint32_t kSentinel = 0x0000FF00;

// The names a person's pictures may carry, and the harder cases around them.
const char* const kSamples[] = {
    "naïve café.png",
    "照片 北京.png",
    "صورة القاهرة.png",
    "फ़ोटो दिल्ली.png",
    "Ελλάδα.png",
    "Москва фото.png",
    "abc صورة def",         // a right-to-left word inside left-to-right text
    "e\xCC\x81 a\xCC\x81\xCC\xA3",  // combining marks
    "bad \xFF\xC3 bytes",   // each malformed byte a replacement character
    "gap \xCD\xB8 here",    // U+0378, which no face has
};

SIZE Extent(HDC dc, const std::string& text) {
  SIZE size{-1, -1};
  EXPECT_TRUE(GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size));
  return size;
}

RECT BoxWhere(const DibCanvas& c, bool (*pick)(std::uint32_t)) {
  RECT box{c.width(), c.height(), 0, 0};
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      if (!pick(c.At(x, y))) continue;
      box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
             std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
    }
  }
  return box;
}

std::vector<std::uint32_t> Pixels(const DibCanvas& c) {
  return {c.bits(), c.bits() + c.width() * c.height()};
}

// The pixels of `text` drawn alone in the dialogs' font, transparent, at (2, 2).
std::vector<std::uint32_t> Drawn(const std::string& text) {
  DibCanvas canvas(60, 24);
  SelectObject(canvas.dc(), GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(canvas.dc(), TRANSPARENT);
  TextOutA(canvas.dc(), 2, 2, text.data(), static_cast<int>(text.size()));
  return Pixels(canvas);
}

TEST(TextScripts, ExtentIsExactlyWhatIsDrawn) {
  for (const char* sample : kSamples) {
    const std::string text = sample;
    SCOPED_TRACE(text);
    DibCanvas canvas(260, 30, kSentinel);
    SelectObject(canvas.dc(), GetStockObject(DEFAULT_GUI_FONT));
    const SIZE size = Extent(canvas.dc(), text);
    ASSERT_GT(size.cx, 8);

    // The opaque box is the extent. (Ink drawn in the sentinel colour leaves no trace outside
    // the box: marks and tall letters of some scripts may reach beyond the cell.)
    SetBkColor(canvas.dc(), RGB(255, 255, 0));
    SetTextColor(canvas.dc(), RGB(0, 255, 0));
    ASSERT_TRUE(TextOutA(canvas.dc(), 5, 4, text.data(), static_cast<int>(text.size())));
    const RECT box = BoxWhere(canvas, [](std::uint32_t p) { return p != kSentinel; });
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.right, 5 + size.cx);
    EXPECT_EQ(box.top, 4);
    EXPECT_EQ(box.bottom, 4 + size.cy);

    // The ink lies within the extent (a letter such as "f" may lean a pixel past its advance).
    DibCanvas ink_canvas(260, 30);
    SelectObject(ink_canvas.dc(), GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(ink_canvas.dc(), TRANSPARENT);
    TextOutA(ink_canvas.dc(), 5, 4, text.data(), static_cast<int>(text.size()));
    const RECT ink = BoxWhere(ink_canvas, [](std::uint32_t p) { return p != gdi_test::kWhite; });
    EXPECT_FALSE(IsRectEmpty(&ink));
    EXPECT_GE(ink.left, 5 - 1);
    EXPECT_LE(ink.right, 5 + size.cx + 1);
    EXPECT_GT(ink.right - ink.left, size.cx - 4);

    // DrawTextA measures the same width, and with exactly that much room draws the whole text,
    // pixel for pixel as TextOutA, without an ellipsis.
    RECT measured{0, 0, 1000, 0};
    DrawTextA(ink_canvas.dc(), text.c_str(), -1, &measured, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    EXPECT_EQ(measured.right, size.cx);
    DibCanvas by_draw_text(260, 30);
    SelectObject(by_draw_text.dc(), GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(by_draw_text.dc(), TRANSPARENT);
    RECT room{5, 4, 5 + size.cx, 4 + size.cy};
    DrawTextA(by_draw_text.dc(), text.c_str(), -1, &room,
              DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_NOCLIP);
    EXPECT_EQ(Pixels(by_draw_text), Pixels(ink_canvas));
  }
}

// The ellipsis cuts whole graphemes in any script, and what is left fits.
TEST(TextScripts, EndEllipsisFitsInEveryScript) {
  for (const char* sample : kSamples) {
    const std::string text = sample;
    SCOPED_TRACE(text);
    DibCanvas canvas(260, 30, kSentinel);
    SelectObject(canvas.dc(), GetStockObject(DEFAULT_GUI_FONT));
    const int width = Extent(canvas.dc(), text).cx * 2 / 3;
    RECT r{0, 0, width, 30};
    DrawTextA(canvas.dc(), text.c_str(), -1, &r, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_CALCRECT);
    EXPECT_LE(r.right, width);
    EXPECT_GT(r.right, width / 2);
    RECT box{0, 0, width, 30};
    SetBkColor(canvas.dc(), RGB(255, 255, 0));
    DrawTextA(canvas.dc(), text.c_str(), -1, &box, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    EXPECT_EQ(BoxWhere(canvas, [](std::uint32_t p) { return p != kSentinel; }).right, r.right);
  }
}

// Chinese, Devanagari and Arabic letters each draw their own shape (boxes would all look
// alike), while two characters that no face has draw the same box, never nothing.
TEST(TextScripts, CharactersFallBackToFacesThatHaveThemOrShowABox) {
  const std::pair<const char*, const char*> distinct[] = {
      {"照", "片"}, {"फ", "ट"}, {"ص", "ق"}, {"λ", "ж"}};
  const std::vector<std::uint32_t> blank = Drawn("");
  for (const auto& [a, b] : distinct) {
    SCOPED_TRACE(a);
    EXPECT_NE(Drawn(a), blank);
    EXPECT_NE(Drawn(a), Drawn(b));
  }
  // U+0378 and U+0379 are unassigned: no face maps them.
  const std::vector<std::uint32_t> box = Drawn("\xCD\xB8");
  EXPECT_NE(box, blank);
  EXPECT_EQ(Drawn("\xCD\xB9"), box);
  DibCanvas canvas(10, 10);
  SelectObject(canvas.dc(), GetStockObject(DEFAULT_GUI_FONT));
  EXPECT_GT(Extent(canvas.dc(), "a\xCD\xB8" "b").cx, Extent(canvas.dc(), "ab").cx + 3);
}

// DejaVu Sans's advances, rounded to pixels as FreeType gives them with light hinting, added
// up: Latin text is as wide as it always was, with no kerning or ligature moving a letter.
int FreeTypeWidth(const char* path, int pixels, const std::u32string& text) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0) return -1;
  int width = -1;
  if (FT_New_Face(library, path, 0, &face) == 0) {
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
    width = 0;
    for (char32_t c : text) {
      FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP);
      width += static_cast<int>((face->glyph->advance.x + 32) >> 6);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return width;
}

TEST(TextScripts, LatinKeepsDejaVuSansAdvances) {
  struct Case {
    int stock;
    const char* path;
    int pixels;
  };
  const Case fonts[] = {{DEFAULT_GUI_FONT, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12},
                        {SYSTEM_FONT, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 13}};
  const std::pair<const char*, std::u32string> texts[] = {
      {"AVAVTeYoWA To.", U"AVAVTeYoWA To."},
      {"fi fl ffi office", U"fi fl ffi office"},
      {"Files of type:", U"Files of type:"},
      {"naïve café", U"naïve café"},
  };
  for (const Case& font : fonts) {
    DibCanvas canvas(10, 10);
    SelectObject(canvas.dc(), GetStockObject(font.stock));
    for (const auto& [utf8, text] : texts) {
      SCOPED_TRACE(utf8);
      EXPECT_EQ(Extent(canvas.dc(), utf8).cx, FreeTypeWidth(font.path, font.pixels, text));
    }
  }
}

}  // namespace
