// JPEG photos streamed through the scaling give the very EPS the whole read gives, for every kind
// of JPEG; the kinds the streamed read cannot reproduce are left to the whole read. (The large
// comparison, hundreds of files and real photos, is streamed_jpeg_sweep.)
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "convert/source_picture.h"
#include "tests/convert/jpeg_kinds.h"
#include "tests/convert/streamed_identity.h"
#include "tests/convert/test_folder.h"
#include "tests/convert/test_pictures.h"

namespace vellumark {
namespace {

using testing::JpegColour;
using testing::JpegDamage;
using testing::JpegKind;

// Kinds whose result the streamed read cannot reproduce, or need not: the library reads CMYK
// and YCCK files into CMYK, leaves a picture already 595 wide unscaled, refuses to scale one
// taller than 16000 pixels, and warns about damage.
bool ExpectedToStream(const JpegKind& kind) {
  return kind.colour != JpegColour::kCmyk && kind.colour != JpegColour::kYcck &&
         kind.width != 595 && 595.0 * kind.height / kind.width <= 16000 &&
         (kind.damage == JpegDamage::kNone || kind.damage == JpegDamage::kTrailingGarbage);
}

class StreamedJpeg : public ::testing::TestWithParam<JpegKind> {};

TEST_P(StreamedJpeg, GivesTheWholeReadsEps) {
  const JpegKind& kind = GetParam();
  testing::TestFolder folder;
  const std::string source = folder / (kind.name + ".jpg");
  testing::WriteJpeg(source, kind);

  // Corrupt scan data may or may not make the decoder warn; either way the EPS must agree.
  if (kind.damage != JpegDamage::kCorruptScan) {
    EXPECT_EQ(testing::TakesStreamedRead(source), ExpectedToStream(kind));
  }
  EXPECT_EQ(testing::CompareReadings(source, ColourMode::kColour), "");
  if (kind.xmp != testing::JpegXmp::kNone) {
    // The packet must draw the library's warning, or the kind shows nothing.
    Magick::Image whole;
    EXPECT_NE(ReadSourcePicture(whole, SourceFile::Open(source)).warning, "");
  }
  // Gray comes from the same scaled picture; a few kinds check it too.
  static const std::set<std::string> kGrayChecked{"baseline_420", "gray", "metadata", "enlarged",
                                                  "one_row", "progressive",
                                                  "xmp_the_library_misreads"};
  if (kGrayChecked.count(kind.name) != 0) {
    EXPECT_EQ(testing::CompareReadings(source, ColourMode::kGray), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, StreamedJpeg, ::testing::ValuesIn(testing::EveryJpegKind()),
                         [](const auto& info) { return info.param.name; });

TEST(StreamedJpegRead, LeavesOtherFormatsAndNamesToTheWholeRead) {
  testing::TestFolder folder;
  JpegKind kind;
  kind.name = "photo";
  const std::string jpeg = folder / "photo.jpg";
  testing::WriteJpeg(jpeg, kind);
  EXPECT_TRUE(testing::TakesStreamedRead(jpeg));

  // The library reads "png:..." and "name[0]" as instructions, not as the file's name.
  EXPECT_FALSE(testing::TakesStreamedRead("jpg:" + jpeg));
  EXPECT_FALSE(testing::TakesStreamedRead(jpeg + "[0]"));
  EXPECT_FALSE(testing::TakesStreamedRead(folder / "missing.jpg"));

  // A PNG is read whole, whatever its name says.
  const std::string png_named_jpeg = folder / "really-a-png.jpg";
  testing::ColourfulPicture(800, 600).write("png:" + png_named_jpeg);
  EXPECT_FALSE(testing::TakesStreamedRead(png_named_jpeg));
}

}  // namespace
}  // namespace vellumark
