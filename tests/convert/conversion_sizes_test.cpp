// Output sizes and bounding boxes: the scale to 595 pixels, the 85-per-unit density, and the page
// setting that puts every box at 0 0.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "convert/convert_to_eps2.h"
#include "tests/convert/eps_file.h"
#include "tests/convert/test_folder.h"
#include "tests/convert/test_pictures.h"

namespace vellumark {
namespace {

using testing::ColourfulPicture;
using testing::SolidPicture;

struct SizeCase {
  const char* name;
  const char* file;
  std::function<void(const std::string& path)> make;
  std::size_t width, height;         // pixels written
  std::array<int, 4> bounding_box;   // points
  std::size_t pages = 1;             // as the report counts them
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

// The writer places a pixel at 72 / density points, the density being 85 per inch.
int Points(std::size_t pixels) { return static_cast<int>(std::lround(pixels * 72.0 / 85)); }

void SaveWithUnits(Magick::Image picture, const std::string& path, Magick::ResolutionType units,
                   const char* density) {
  picture.resolutionUnits(units);
  picture.density(Magick::Geometry(density));
  picture.write(path);
}

const SizeCase kSizeCases[] = {
    {"small_picture_is_enlarged", "small.png",
     [](const std::string& p) { ColourfulPicture(200, 150).write(p); },
     595, 446, {0, 0, 504, 378}},
    {"large_picture_is_reduced", "large.png",
     [](const std::string& p) { ColourfulPicture(1190, 1684).write(p); },
     595, 842, {0, 0, 504, 713}},
    {"picture_595_wide_keeps_its_size", "exact.png",
     [](const std::string& p) { ColourfulPicture(595, 300).write(p); },
     595, 300, {0, 0, 504, Points(300)}},
    {"jpeg_declaring_300_dpi_is_still_7_inches_wide", "dpi.jpg",
     [](const std::string& p) {
       SaveWithUnits(ColourfulPicture(400, 300), p, Magick::PixelsPerInchResolution, "300x300");
     },
     595, 446, {0, 0, 504, 378}},
    // A PNG stores its resolution per metre and is read per centimetre, as is a BMP's.
    {"png_with_a_resolution_per_centimetre_is_still_7_inches_wide", "percm.png",
     [](const std::string& p) {
       SaveWithUnits(ColourfulPicture(300, 200), p, Magick::PixelsPerCentimeterResolution, "40x40");
     },
     595, 397, {0, 0, 504, Points(397)}},
    {"bmp_with_a_resolution_is_still_7_inches_wide", "res.bmp",
     [](const std::string& p) {
       SaveWithUnits(ColourfulPicture(300, 200), p, Magick::PixelsPerInchResolution, "72x72");
     },
     595, 397, {0, 0, 504, Points(397)}},
    {"own_page_size_and_offset_are_set_aside", "offset.png",
     [](const std::string& p) {
       Magick::Image picture = ColourfulPicture(200, 150);
       picture.page(Magick::Geometry("800x600+40+30"));
       picture.write(p);
     },
     595, 446, {0, 0, 504, 378}},
    {"multi_page_tiff_gives_its_first_page", "pages.tif",
     [](const std::string& p) {
       std::vector<Magick::Image> pages{SolidPicture(200, 150, {255, 0, 0}),
                                        SolidPicture(400, 100, {0, 0, 255})};
       Magick::writeImages(pages.begin(), pages.end(), p);
     },
     595, 446, {0, 0, 504, 378}, 2},
};

class ConversionSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ConversionSizes, ScalesTo595WideAndPlacesTheBoxAtTheOrigin) {
  const SizeCase& c = GetParam();
  testing::TestFolder folder;
  const std::string source = folder / c.file;
  c.make(source);

  const ConversionReport report = ConvertToEps2Detailed(source, ColourMode::kColour);
  ASSERT_EQ(report.outcome, ConversionOutcome::kWritten) << ExplainFailure(report);
  EXPECT_EQ(report.code, 0);
  EXPECT_EQ(report.width, c.width);
  EXPECT_EQ(report.height, c.height);
  EXPECT_EQ(report.pages, c.pages);

  const auto box = testing::BoundingBoxOf(testing::ReadWholeFile(source + ".EPS2"));
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(*box, c.bounding_box);
  const BoundingBox& reported = report.bounding_box;
  EXPECT_EQ((std::array{reported.left, reported.bottom, reported.right, reported.top}), *box);
}

INSTANTIATE_TEST_SUITE_P(Table, ConversionSizes, ::testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellumark
