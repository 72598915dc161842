// The gray reduction against the library's own quantizer: the same pixels, colour space, type
// and description, and the same EPS in the end, for pictures of every kind that reach it; and
// the Hilbert walk it dithers along.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "convert/eps2_recipe.h"
#include "convert/flatten_on_white.h"
#include "convert/gray_reduction.h"
#include "convert/hilbert_walk.h"
#include "tests/convert/eps_file.h"
#include "tests/convert/test_pictures.h"

namespace vellumark {
namespace {

using testing::NoisePicture;
using testing::ReadBack;

std::vector<std::uint16_t> Channels(Magick::Image picture) {
  std::vector<std::uint16_t> values(picture.columns() * picture.rows() * 3);
  picture.write(0, 0, picture.columns(), picture.rows(), "RGB", Magick::ShortPixel, values.data());
  return values;
}

std::string Eps(Magick::Image picture) {
  picture.blur(0.35, 0.35);
  picture.compressType(Magick::JPEGCompression);
  picture.quality(75);
  return testing::WithoutTitleAndDate(EncodeEps2(picture));
}

struct Source {
  const char* name;
  std::function<Magick::Image()> make;
  GrayReducer reducer = GrayReducer::kOwn;  // which one must do the work
};

void PrintTo(const Source& s, std::ostream* out) { *out << s.name; }

// A colour profile with its header alone: enough for the library to keep and drop it.
const std::string kBareProfile = [] {
  std::string header(132, '\0');
  header[3] = static_cast<char>(132);  // size, big-endian
  header.replace(12, 4, "mntr");
  header.replace(16, 4, "RGB ");
  header.replace(20, 4, "XYZ ");
  header.replace(36, 4, "acsp");
  return header;
}();

// A 16-bit picture with every gray level from black to white once.
Magick::Image AllSixteenBitGrays() {
  std::vector<std::uint16_t> values(65536);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::uint16_t>(i * 40503 % 65536);
  Magick::Image picture;
  picture.read(256, 256, "I", Magick::ShortPixel, values.data());
  return picture;
}

Magick::Image Drawing() {
  Magick::Image drawing(Magick::Geometry(300, 200), Magick::Color("white"));
  drawing.strokeColor(Magick::Color("black"));
  drawing.fillColor(Magick::Color("none"));
  drawing.strokeWidth(2);
  drawing.draw(Magick::DrawableCircle(150, 100, 200, 100));
  drawing.draw(Magick::DrawableLine(0, 0, 299, 199));
  FlattenOnWhite(drawing);  // drawing with no fill gave it transparency, as the recipe finds it
  return drawing;
}

const Source kSources[] = {
    {"colourful_photo", [] { return testing::ColourfulPicture(595, 446); }},
    {"colour_noise", [] { return NoisePicture(595, 300, false, 1); }},
    {"gray_noise_sRGB", [] { return NoisePicture(595, 300, true, 2); }},
    {"gray_noise_gray", [] { Magick::Image p = NoisePicture(595, 300, true, 3); p.type(Magick::GrayscaleType); return p; }},
    {"all_16_bit_grays", AllSixteenBitGrays},
    {"line_drawing_antialiased", Drawing},
    {"black_and_white", [] { Magick::Image p = Drawing(); p.threshold(32768); return p; }},
    {"one_colour", [] { return testing::SolidPicture(595, 10, {10, 200, 30}); }},
    {"one_pixel", [] { return testing::SolidPicture(1, 1, {90, 90, 200}); }},
    {"one_row", [] { return NoisePicture(595, 1, false, 4); }},
    {"one_column", [] { return NoisePicture(1, 777, false, 5); }},
    {"odd_sizes", [] { return NoisePicture(37, 1025, false, 6); }},
    {"wider_than_its_power_of_two", [] { return NoisePicture(1025, 3, true, 7); }},
    {"palette_png", [] {
       Magick::Image p = testing::ColourfulPicture(300, 200);
       p.quantizeColors(16);
       p.quantize();
       return ReadBack(p, "PNG");
     }},
    {"gray_png", [] { return ReadBack(NoisePicture(400, 300, true, 8), "PNG"); }},
    {"sixteen_bit_gray_png", [] { return ReadBack(AllSixteenBitGrays(), "PNG"); }},
    {"with_a_colour_profile", [] {
       Magick::Image p = NoisePicture(120, 80, false, 11);
       p.iccColorProfile(Magick::Blob(kBareProfile.data(), kBareProfile.size()));
       return p;
     }},
    // Left to the library's quantizer.
    {"with_transparency", [] { Magick::Image p = NoisePicture(50, 40, false, 9); p.matte(true); return p; },
     GrayReducer::kLibrary},
    {"cmyk", [] { Magick::Image p = NoisePicture(50, 40, false, 10); p.colorSpace(Magick::CMYKColorspace); return p; },
     GrayReducer::kLibrary},
};

class GrayReduction : public ::testing::TestWithParam<Source> {};

TEST_P(GrayReduction, MatchesTheLibrarysQuantizer) {
  const Magick::Image source = GetParam().make();
  if (std::string(GetParam().name) == "with_a_colour_profile") {
    ASSERT_NE(source.iccColorProfile().length(), 0u) << "the fixture must carry its profile";
  }
  Magick::Image ours = source;
  Magick::Image library = source;
  EXPECT_EQ(ReduceToGray(ours), GetParam().reducer);
  QuantizeToGrayWithLibrary(library);

  EXPECT_EQ(ours.colorSpace(), library.colorSpace());
  EXPECT_EQ(ours.type(), library.type());
  EXPECT_EQ(ours.gamma(), library.gamma());
  EXPECT_EQ(ours.renderingIntent(), library.renderingIntent());
  EXPECT_EQ(ours.iccColorProfile().length(), library.iccColorProfile().length());
  EXPECT_TRUE(Channels(ours) == Channels(library));
  EXPECT_TRUE(Eps(ours) == Eps(library));
}

INSTANTIATE_TEST_SUITE_P(Pictures, GrayReduction, ::testing::ValuesIn(kSources),
                         [](const auto& info) { return std::string(info.param.name); });

// The walk without skipping: the library's recursion, step by step.
class PlainWalk {
 public:
  PlainWalk(long columns, long rows) : columns_(columns), rows_(rows) {}
  std::vector<std::pair<long, long>> Run() {
    const long longest = std::max(columns_, rows_);
    int depth = 1;
    for (long i = longest; i != 0; i >>= 1) ++depth;
    if ((1L << depth) < longest) ++depth;
    if (depth > 1) Curve(depth - 1, 'N');
    Step(' ');
    return order_;
  }

 private:
  void Curve(int level, char d) {
    static const std::map<char, std::string> first{{'W', "ESW"}, {'E', "WNE"}, {'N', "SEN"}, {'S', "NWS"}};
    static const std::map<char, std::string> parts{
        {'W', "NEWSWWS"}, {'E', "SWENEEN"}, {'N', "WSNENNE"}, {'S', "ENSWSSW"}};
    if (level == 1) {
      for (char s : first.at(d)) Step(s);
      return;
    }
    const std::string& p = parts.at(d);
    for (int i = 0; i < 7; ++i) {
      if (i % 2 == 0) Curve(level - 1, p[i]);
      else Step(p[i]);
    }
  }
  void Step(char d) {
    if (x_ >= 0 && x_ < columns_ && y_ >= 0 && y_ < rows_) order_.emplace_back(x_, y_);
    x_ += d == 'E' ? 1 : d == 'W' ? -1 : 0;
    y_ += d == 'S' ? 1 : d == 'N' ? -1 : 0;
  }
  long columns_, rows_, x_ = 0, y_ = 0;
  std::vector<std::pair<long, long>> order_;
};

TEST(HilbertWalk, VisitsEveryPixelOnceInTheLibrarysOrder) {
  for (auto [columns, rows] : {std::pair{1L, 1L}, {2L, 1L}, {3L, 5L}, {595L, 446L}, {64L, 64L},
                               {65L, 2L}, {7L, 300L}}) {
    std::vector<std::pair<long, long>> order;
    HilbertWalk(columns, rows).Run([&](std::size_t x, std::size_t y) {
      order.emplace_back(static_cast<long>(x), static_cast<long>(y));
    });
    EXPECT_EQ(order.size(), static_cast<std::size_t>(columns * rows));
    EXPECT_EQ(std::set(order.begin(), order.end()).size(), order.size());
    EXPECT_TRUE(order == PlainWalk(columns, rows).Run()) << columns << " x " << rows;
  }
}

}  // namespace
}  // namespace vellumark
