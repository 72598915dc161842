// Pictures stored turned, with the tag that says how to view them (cameras write it into every
// portrait photo): the EPS stands upright, in the size of the upright picture, whichever way the
// picture was read (a JPEG streamed, a TIFF whole), and carries no orientation of its own.
#include <gtest/gtest.h>

#include <string>

#include "convert/convert_to_eps2.h"
#include "tests/convert/eps_file.h"
#include "tests/convert/jpeg_kinds.h"
#include "tests/convert/streamed_identity.h"
#include "tests/convert/test_folder.h"
#include "tests/convert/test_pictures.h"

namespace vellumark {
namespace {

using testing::Rgb;

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kWhite{255, 255, 255};

// The stored picture: four quadrants, wider than high, so that every turn and mirror shows.
Magick::Image StoredQuadrants() {
  return testing::MakePicture(320, 200, [](std::size_t x, std::size_t y) {
    if (y < 100) return x < 160 ? kRed : kGreen;
    return x < 160 ? kBlue : kWhite;
  });
}

// Where the stored corners are seen, by the tag's definition: the upright picture's top-left,
// top-right, bottom-left and bottom-right corners.
struct OrientationCase {
  int orientation;
  Rgb top_left, top_right, bottom_left, bottom_right;
};

const OrientationCase kOrientations[] = {
    {1, kRed, kGreen, kBlue, kWhite},  // as stored
    {2, kGreen, kRed, kWhite, kBlue},  // mirrored left to right
    {3, kWhite, kBlue, kGreen, kRed},  // half round
    {4, kBlue, kWhite, kRed, kGreen},  // mirrored top to bottom
    {5, kRed, kBlue, kGreen, kWhite},  // mirrored along the main diagonal
    {6, kBlue, kRed, kWhite, kGreen},  // a quarter clockwise
    {7, kWhite, kGreen, kBlue, kRed},  // mirrored along the other diagonal
    {8, kGreen, kWhite, kRed, kBlue},  // a quarter anticlockwise
};

bool Near(Rgb a, Rgb b) {
  auto close = [](int x, int y) { return std::abs(x - y) <= 40; };
  return close(a.red, b.red) && close(a.green, b.green) && close(a.blue, b.blue);
}

std::string Text(Rgb c) {
  return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

void WriteTurned(const std::string& path, int orientation) {
  Magick::Image picture = StoredQuadrants();
  if (path.ends_with(".jpg")) {
    picture.quality(95);
    testing::WriteWholeFile(
        path, testing::WithExifOrientation(testing::EncodedBytes(picture, "JPEG"), orientation));
  } else {
    picture.orientation(static_cast<Magick::OrientationType>(orientation));
    picture.write(path);
  }
}

class TurnedSources
    : public ::testing::TestWithParam<std::tuple<OrientationCase, const char*>> {};

TEST_P(TurnedSources, ComeOutUprightInTheUprightSize) {
  const auto& [c, extension] = GetParam();
  testing::TestFolder folder;
  const std::string source = folder / (std::string("turned") + extension);
  WriteTurned(source, c.orientation);

  const ConversionReport report = ConvertToEps2Detailed(source, ColourMode::kColour);
  ASSERT_EQ(report.outcome, ConversionOutcome::kWritten) << ExplainFailure(report);
  const bool sideways = c.orientation >= 5;
  EXPECT_EQ(report.width, 595u);
  EXPECT_EQ(report.height, sideways ? 952u : 372u);
  EXPECT_EQ(report.bounding_box.right - report.bounding_box.left, 504);

  const Magick::Image seen = testing::RenderEps(report.output_path, 85);
  const std::size_t right = seen.columns() - 20;
  const std::size_t bottom = seen.rows() - 20;
  const struct {
    const char* corner;
    Rgb seen, expected;
  } corners[] = {
      {"top left", testing::PixelAt(seen, 20, 20), c.top_left},
      {"top right", testing::PixelAt(seen, right, 20), c.top_right},
      {"bottom left", testing::PixelAt(seen, 20, bottom), c.bottom_left},
      {"bottom right", testing::PixelAt(seen, right, bottom), c.bottom_right},
  };
  for (const auto& corner : corners) {
    EXPECT_TRUE(Near(corner.seen, corner.expected))
        << corner.corner << " is " << Text(corner.seen) << ", expected " << Text(corner.expected);
  }

  // The JPEG data inside keeps no tag that would turn the upright picture again: the library
  // writes the Exif block it read, its orientation set to 1.
  const std::string jpeg = testing::JpegDataOf(testing::ReadWholeFile(report.output_path));
  const std::size_t exif = jpeg.find(std::string("Exif\0\0", 6));
  if (exif != std::string::npos) {
    const std::string tiff = jpeg.substr(exif + 6);
    const std::string tag = tiff.compare(0, 2, "MM") == 0 ? std::string("\x01\x12\x00\x03", 4)
                                                          : std::string("\x12\x01\x03\x00", 4);
    const std::size_t entry = tiff.find(tag);
    ASSERT_NE(entry, std::string::npos);
    const int value = tiff.compare(0, 2, "MM") == 0 ? tiff[entry + 9] : tiff[entry + 8];
    EXPECT_EQ(value, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryOrientation, TurnedSources,
    ::testing::Combine(::testing::ValuesIn(kOrientations), ::testing::Values(".jpg", ".tif")),
    [](const auto& info) {
      return "orientation_" + std::to_string(std::get<0>(info.param).orientation) + "_" +
             std::string(std::get<1>(info.param) + 1);
    });

// A phone's portrait photo: large, stored a quarter turned. Streamed or read whole, the EPS is
// the same and portrait.
TEST(TurnedSources, PortraitPhotoStreamsToTheWholeReadsPortraitEps) {
  testing::TestFolder folder;
  const std::string source = folder / "portrait.jpg";
  Magick::Image photo = testing::ColourfulPicture(2000, 1500);
  photo.quality(90);
  testing::WriteWholeFile(source,
                          testing::WithExifOrientation(testing::EncodedBytes(photo, "JPEG"), 6));

  EXPECT_TRUE(testing::TakesStreamedRead(source));
  const ConversionReport streamed = ConvertToEps2Detailed(source, ColourMode::kColour);
  ASSERT_TRUE(streamed.written()) << ExplainFailure(streamed);
  EXPECT_EQ(streamed.width, 595u);
  EXPECT_EQ(streamed.height, 793u);
  const std::string streamed_eps = testing::ReadWholeFile(streamed.output_path);
  const ConversionReport whole =
      ConvertToEps2WithReading(source, ColourMode::kColour, SourceReading::kWhole);
  ASSERT_TRUE(whole.written()) << ExplainFailure(whole);
  EXPECT_TRUE(testing::WithoutTitleAndDate(streamed_eps) ==
              testing::WithoutTitleAndDate(testing::ReadWholeFile(whole.output_path)));
}

}  // namespace
}  // namespace vellumark
