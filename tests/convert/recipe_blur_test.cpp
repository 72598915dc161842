// The blur against the library's own: the same pixels (every lane of every pixel), class, type
// and colour space, and the same EPS in the end, for pictures of every kind that reach it, at
// the recipe's radius and at wider ones; pictures it leaves to the library still get the
// library's result.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "convert/cpu_features.h"
#include "convert/eps2_recipe.h"
#include "convert/gray_reduction.h"
#include "convert/recipe_blur.h"
#include "tests/convert/eps_file.h"
#include "tests/convert/test_pictures.h"

namespace vellumark {
namespace {

using testing::NoisePicture;
using testing::ReadBack;
using testing::Rgb;

struct Source {
  const char* name;
  std::function<Magick::Image()> make;
  Blurrer blurrer = Blurrer::kOwn;  // which one must do the work
};

void PrintTo(const Source& s, std::ostream* out) { *out << s.name; }

// 16-bit samples of every size, with runs of black and white where the sums reach the ends of
// the range.
Magick::Image WideNoise(std::size_t width, std::size_t height, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint16_t> values(width * height * 3);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::size_t run = i / 3 / 7 % 5;
    values[i] = run == 0 ? 0 : run == 1 ? 65535 : static_cast<std::uint16_t>(random());
  }
  Magick::Image picture;
  picture.read(width, height, "RGB", Magick::ShortPixel, values.data());
  return picture;
}

// A small colour noise picture from `seed`, after `change`.
Magick::Image Varied(unsigned seed, const std::function<void(Magick::Image&)>& change) {
  Magick::Image picture = NoisePicture(50, 40, false, seed);
  change(picture);
  return picture;
}

std::vector<unsigned char> PixelBytes(const Magick::Image& picture) {
  const auto* pixels = reinterpret_cast<const unsigned char*>(
      picture.getConstPixels(0, 0, picture.columns(), picture.rows()));
  return {pixels, pixels + picture.columns() * picture.rows() * sizeof(MagickCore::PixelPacket)};
}

std::string Eps(Magick::Image picture) {
  picture.compressType(Magick::JPEGCompression);
  picture.quality(75);
  return testing::WithoutTitleAndDate(EncodeEps2(picture));
}

const Source kSources[] = {
    {"colourful_photo", [] { return testing::ColourfulPicture(595, 446); }},
    {"colour_noise", [] { return NoisePicture(595, 300, false, 1); }},
    {"sixteen_bit_noise_with_black_and_white", [] { return WideNoise(595, 200, 2); }},
    {"gray_after_the_gray_reduction", [] {
       Magick::Image p = NoisePicture(595, 300, true, 3);
       ReduceToGray(p);
       return p;
     }},
    {"palette_png", [] {
       Magick::Image p = testing::ColourfulPicture(300, 200);
       p.quantizeColors(16);
       p.quantize();
       return ReadBack(p, "PNG");
     }},
    {"sixteen_bit_gray_png", [] { return ReadBack(WideNoise(100, 80, 4), "PNG"); }},
    {"one_pixel", [] { return testing::SolidPicture(1, 1, {90, 90, 200}); }},
    {"one_row", [] { return NoisePicture(595, 1, false, 5); }},
    {"one_column", [] { return NoisePicture(1, 777, false, 6); }},
    {"two_by_two", [] { return NoisePicture(2, 2, false, 7); }},
    {"odd_sizes", [] { return NoisePicture(37, 1025, false, 8); }},
    // Left to the library's blur.
    {"with_transparency", [] { return Varied(9, [](Magick::Image& p) { p.matte(true); }); },
     Blurrer::kLibrary},
    {"cmyk",
     [] { return Varied(10, [](Magick::Image& p) { p.colorSpace(Magick::CMYKColorspace); }); },
     Blurrer::kLibrary},
    {"tiled_edges",
     [] {
       return Varied(11, [](Magick::Image& p) {
         p.virtualPixelMethod(Magick::TileVirtualPixelMethod);
       });
     },
     Blurrer::kLibrary},
    {"a_convolution_bias",
     [] { return Varied(12, [](Magick::Image& p) { p.artifact("convolve:bias", "10%"); }); },
     Blurrer::kLibrary},
};

class RecipeBlur : public ::testing::TestWithParam<Source> {};

TEST_P(RecipeBlur, MatchesTheLibrarysBlur) {
  const Magick::Image source = GetParam().make();
  // The recipe's blur, one that spans more pixels than the recipe's, and a wide one; each on
  // every path the sums can take on this processor.
  for (const auto& [radius, sigma] : {std::pair{0.35, 0.35}, {1.0, 0.8}, {3.0, 2.0}}) {
    Magick::Image library = source;
    BlurWithLibrary(library, radius, sigma);
    for (const SimdLevel level : {SimdLevel::kAvx512, SimdLevel::kNone}) {
      LimitSimd(level);
      SCOPED_TRACE(std::to_string(radius) + "x" + std::to_string(sigma) + ", vector level " +
                   std::to_string(static_cast<int>(Simd())));
      Magick::Image ours = source;
      EXPECT_EQ(Blur(ours, radius, sigma), GetParam().blurrer);

      EXPECT_EQ(ours.classType(), library.classType());
      EXPECT_EQ(ours.type(), library.type());
      EXPECT_EQ(ours.colorSpace(), library.colorSpace());
      EXPECT_EQ(ours.columns(), library.columns());
      EXPECT_EQ(ours.rows(), library.rows());
      EXPECT_TRUE(PixelBytes(ours) == PixelBytes(library));
      if (radius == 0.35) {
        EXPECT_TRUE(Eps(ours) == Eps(library));
      }
    }
  }
  LimitSimd(SimdLevel::kAvx512);
}

INSTANTIATE_TEST_SUITE_P(Pictures, RecipeBlur, ::testing::ValuesIn(kSources),
                         [](const auto& info) { return std::string(info.param.name); });

// The blur changes the picture: a lone white pixel on black spreads to its neighbours, the
// same way across and down, and the corner (reached through both passes) gets the least.
TEST(RecipeBlur, SpreadsAPointEvenlyAcrossAndDown) {
  Magick::Image point = testing::SolidPicture(5, 5, {0, 0, 0});
  point.pixelColor(2, 2, Magick::Color("white"));
  ASSERT_EQ(Blur(point, 0.35, 0.35), Blurrer::kOwn);
  const Rgb centre = testing::PixelAt(point, 2, 2);
  const Rgb side = testing::PixelAt(point, 3, 2);
  const Rgb corner = testing::PixelAt(point, 3, 3);
  EXPECT_LT(centre.red, 255);
  EXPECT_GT(side.red, 0);
  EXPECT_EQ(testing::PixelAt(point, 2, 1).red, side.red);
  EXPECT_LT(corner.red, side.red);
  EXPECT_EQ(testing::PixelAt(point, 0, 0).red, 0);
}

}  // namespace
}  // namespace vellumark
