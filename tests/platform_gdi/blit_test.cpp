// Block transfers: BitBlt copies exactly and clips at both ends; StretchBlt samples the nearest
// pixel in COLORONCOLOR mode (never blending) and mirrors for negative extents.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "gdi_test_support.h"

namespace {

using gdi_test::DibCanvas;
using gdi_test::kBlack;
using gdi_test::kWhite;

// A source whose every pixel is distinct: value = 0x010000 * (x + 1) + (y + 1).
void NumberPixels(DibCanvas& c) {
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) c.At(x, y) = 0x10000u * (x + 1) + (y + 1);
  }
}
std::uint32_t Number(int x, int y) { return 0x10000u * (x + 1) + (y + 1); }

struct BlitCase {
  const char* name;
  int x, y, width, height, src_x, src_y;
};

// Every destination pixel either got the source pixel at the same offset (when both ends are
// inside their bitmaps) or kept its white.
TEST(BitBlt, CopiesTheOverlapOfBothClipsAndLeavesTheRest) {
  const BlitCase cases[] = {
      {"inside", 1, 1, 3, 2, 0, 0},
      {"past destination top left", -2, -1, 4, 4, 0, 0},
      {"past destination bottom right", 4, 3, 4, 4, 1, 1},
      {"source partly outside", 0, 0, 5, 5, 2, 3},
      {"source negative", 1, 1, 4, 4, -2, -1},
      {"entirely outside", 10, 10, 2, 2, 0, 0},
  };
  for (const BlitCase& c : cases) {
    SCOPED_TRACE(c.name);
    DibCanvas source(4, 4);
    NumberPixels(source);
    DibCanvas dest(6, 5);
    EXPECT_TRUE(BitBlt(dest.dc(), c.x, c.y, c.width, c.height, source.dc(), c.src_x, c.src_y,
                       SRCCOPY));
    for (int y = 0; y < dest.height(); ++y) {
      for (int x = 0; x < dest.width(); ++x) {
        const int i = x - c.x, j = y - c.y;
        const int sx = c.src_x + i, sy = c.src_y + j;
        const bool copied = i >= 0 && i < c.width && j >= 0 && j < c.height && sx >= 0 &&
                            sx < 4 && sy >= 0 && sy < 4;
        ASSERT_EQ(dest.At(x, y), copied ? Number(sx, sy) : kWhite) << x << "," << y;
      }
    }
  }
}

TEST(BitBlt, OverlappingCopyWithinOneBitmapReadsTheOriginal) {
  for (int shift : {1, -1}) {
    SCOPED_TRACE(shift);
    DibCanvas canvas(5, 5);
    NumberPixels(canvas);
    ASSERT_TRUE(BitBlt(canvas.dc(), shift, shift, 5, 5, canvas.dc(), 0, 0, SRCCOPY));
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 5; ++x) {
        const int sx = x - shift, sy = y - shift;
        if (sx < 0 || sy < 0 || sx > 4 || sy > 4) continue;
        ASSERT_EQ(canvas.At(x, y), Number(sx, sy)) << x << "," << y;
      }
    }
  }
}

TEST(BitBlt, SourcelessOperationsAndRefusals) {
  DibCanvas canvas(3, 1, 0x00123456);
  EXPECT_TRUE(BitBlt(canvas.dc(), 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS));
  EXPECT_TRUE(BitBlt(canvas.dc(), 1, 0, 1, 1, nullptr, 0, 0, WHITENESS));
  EXPECT_EQ(canvas.At(0, 0), kBlack);
  EXPECT_EQ(canvas.At(1, 0), kWhite);
  EXPECT_EQ(canvas.At(2, 0), 0x00123456u);
  EXPECT_FALSE(BitBlt(canvas.dc(), 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(nullptr, 0, 0, 1, 1, canvas.dc(), 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(canvas.dc(), 0, 0, 1, 1, canvas.dc(), 0, 0, 0x00660046 /* SRCINVERT */));
}

// 2 × 2 source stretched to 4 × 4 with each combination of signs: a negative extent on one
// side only mirrors along that axis.
TEST(StretchBlt, NegativeExtentsMirror) {
  struct Case {
    const char* name;
    int x, y, w, h, sx, sy, sw, sh;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"upright", 0, 0, 4, 4, 0, 0, 2, 2, {"RRGG", "RRGG", "BBKK", "BBKK"}},
      {"destination height negative", 0, 4, 4, -4, 0, 0, 2, 2, {"BBKK", "BBKK", "RRGG", "RRGG"}},
      {"destination width negative", 4, 0, -4, 4, 0, 0, 2, 2, {"GGRR", "GGRR", "KKBB", "KKBB"}},
      {"source height negative", 0, 0, 4, 4, 0, 2, 2, -2, {"BBKK", "BBKK", "RRGG", "RRGG"}},
      {"both heights negative", 0, 4, 4, -4, 0, 2, 2, -2, {"RRGG", "RRGG", "BBKK", "BBKK"}},
  };
  const std::vector<std::pair<char, std::uint32_t>> legend = {
      {'R', gdi_test::kRed}, {'G', gdi_test::kGreen}, {'B', gdi_test::kBlue}, {'K', kBlack}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DibCanvas source(2, 2);
    source.At(0, 0) = gdi_test::kRed;
    source.At(1, 0) = gdi_test::kGreen;
    source.At(0, 1) = gdi_test::kBlue;
    source.At(1, 1) = kBlack;
    DibCanvas dest(4, 4);
    SetStretchBltMode(dest.dc(), COLORONCOLOR);
    ASSERT_TRUE(StretchBlt(dest.dc(), c.x, c.y, c.w, c.h, source.dc(), c.sx, c.sy, c.sw, c.sh,
                           SRCCOPY));
    EXPECT_EQ(dest.Picture(legend), c.expected);
  }
}

// Shrinking and enlarging odd sizes: every destination pixel is exactly one source pixel, the
// one under its centre; no colour is ever made up.
TEST(StretchBlt, ColorOnColorPicksTheNearestPixelAndNeverBlends) {
  struct Size {
    int w, h;
  };
  std::mt19937 random(7);
  DibCanvas source(37, 23);
  std::set<std::uint32_t> colours;
  for (int i = 0; i < 37 * 23; ++i) {
    source.bits()[i] = random() & 0x00FFFFFF;
    colours.insert(source.bits()[i]);
  }
  for (Size size : {Size{18, 11}, Size{5, 3}, Size{80, 47}, Size{37, 23}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    DibCanvas dest(size.w, size.h);
    EXPECT_EQ(SetStretchBltMode(dest.dc(), COLORONCOLOR), BLACKONWHITE);  // the default
    ASSERT_TRUE(StretchBlt(dest.dc(), 0, 0, size.w, size.h, source.dc(), 0, 0, 37, 23, SRCCOPY));
    for (int y = 0; y < size.h; ++y) {
      for (int x = 0; x < size.w; ++x) {
        const int sx = (2 * x + 1) * 37 / (2 * size.w);
        const int sy = (2 * y + 1) * 23 / (2 * size.h);
        ASSERT_EQ(dest.At(x, y), source.At(sx, sy)) << x << "," << y;
        ASSERT_TRUE(colours.count(dest.At(x, y)));
      }
    }
  }
}

// The floating window's use: a 100 × 50 picture into 300 × 150, upside down.
TEST(StretchBlt, MirroredEnlargementShowsTheTopRowAtTheBottom) {
  DibCanvas source(100, 50);
  NumberPixels(source);
  DibCanvas dest(300, 150);
  SetStretchBltMode(dest.dc(), COLORONCOLOR);
  ASSERT_TRUE(StretchBlt(dest.dc(), 0, 150, 300, -150, source.dc(), 0, 0, 100, 50, SRCCOPY));
  EXPECT_EQ(dest.At(0, 149), Number(0, 0));
  EXPECT_EQ(dest.At(299, 149), Number(99, 0));
  EXPECT_EQ(dest.At(0, 0), Number(0, 49));
  EXPECT_EQ(dest.At(150, 75), Number(50, 24));
}

// The other modes when shrinking two pixels into one.
TEST(StretchBlt, ShrinkingModesCombineAsNamed) {
  struct Case {
    int mode;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {BLACKONWHITE, 0x00102030u & 0x00305070u},
      {WHITEONBLACK, 0x00102030u | 0x00305070u},
      {HALFTONE, 0x00203850u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    DibCanvas source(2, 1);
    source.At(0, 0) = 0x00102030;
    source.At(1, 0) = 0x00305070;
    DibCanvas dest(1, 1);
    SetStretchBltMode(dest.dc(), c.mode);
    ASSERT_TRUE(StretchBlt(dest.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(dest.At(0, 0), c.expected);
  }
}

TEST(StretchBlt, SourceOutsideItsBitmapLeavesDestinationAlone) {
  DibCanvas source(2, 2, gdi_test::kRed);
  DibCanvas dest(4, 4);
  SetStretchBltMode(dest.dc(), COLORONCOLOR);
  // The source rectangle reaches two pixels past the right edge: the right half stays white.
  ASSERT_TRUE(StretchBlt(dest.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 4, 2, SRCCOPY));
  EXPECT_EQ(dest.At(1, 3), gdi_test::kRed);
  EXPECT_EQ(dest.At(2, 0), kWhite);
  EXPECT_EQ(dest.At(3, 3), kWhite);
}

}  // namespace
