#include "platform/gdi/pixel_art_scale.h"

#include <gtest/gtest.h>

#include <set>

namespace platform::gdi {
namespace {

constexpr std::uint32_t kInk = 0x000000;
constexpr std::uint32_t kKey = 0xFF00FF;  // the transparent key colour

// A diagonal line of ink on the key colour, 4 × 4.
std::vector<std::uint32_t> Diagonal() {
  std::vector<std::uint32_t> p(16, kKey);
  for (int i = 0; i < 4; ++i) p[i * 4 + i] = kInk;
  return p;
}

TEST(PixelArtScaleTest, NoColourIsEverMixed) {
  const std::vector<std::uint32_t> source = Diagonal();
  for (int size : {5, 6, 7, 8, 12, 16}) {
    const auto out = EnlargePixelArt(source, 4, 4, size, size);
    ASSERT_EQ(out.size(), static_cast<std::size_t>(size * size)) << size;
    EXPECT_EQ(std::set<std::uint32_t>(out.begin(), out.end()),
              (std::set<std::uint32_t>{kInk, kKey}))
        << size;
  }
}

TEST(PixelArtScaleTest, DoublingFollowsTheDiagonal) {
  // Scale2x fills the inner corners between diagonal neighbours, so the line stays connected
  // edge to edge instead of corner to corner, and the far corners stay clear.
  const auto out = EnlargePixelArt(Diagonal(), 4, 4, 8, 8);
  auto at = [&](int x, int y) { return out[static_cast<std::size_t>(y * 8 + x)]; };
  EXPECT_EQ(at(0, 0), kInk);
  EXPECT_EQ(at(2, 1), kInk);  // between (0,0) and (1,1) of the source, above the diagonal
  EXPECT_EQ(at(1, 2), kInk);
  EXPECT_EQ(at(7, 0), kKey);
  EXPECT_EQ(at(0, 7), kKey);
  EXPECT_EQ(at(7, 7), kInk);
}

TEST(PixelArtScaleTest, SameSizeIsTheSourceAndBadSizesGiveNothing) {
  const std::vector<std::uint32_t> source = Diagonal();
  EXPECT_EQ(EnlargePixelArt(source, 4, 4, 4, 4), source);
  EXPECT_TRUE(EnlargePixelArt(source, 4, 4, 0, 8).empty());
  EXPECT_TRUE(EnlargePixelArt(source, 5, 4, 8, 8).empty());  // too few pixels
  EXPECT_TRUE(EnlargePixelArt(source, -4, 4, 8, 8).empty());
}

}  // namespace
}  // namespace platform::gdi
