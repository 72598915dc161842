#include "filedialog/preview_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "convert/magick_setup.h"
#include "filedialog/fit_and_centre.h"
#include "test_pictures.h"
#include "tests/convert/jpeg_kinds.h"
#include "tests/convert/test_folder.h"

namespace vellumark {
namespace {

class PreviewPictureTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureMagickInitialised(); }
  testing::TempFolder folder_;
};

// The largest difference of any colour byte between two pictures of the same size.
int LargestByteDifference(const Magick::Image& a, const Magick::Image& b) {
  const Magick::PixelPacket* pa = a.getConstPixels(0, 0, a.columns(), a.rows());
  const Magick::PixelPacket* pb = b.getConstPixels(0, 0, b.columns(), b.rows());
  int largest = 0;
  for (std::size_t i = 0; i < a.columns() * a.rows(); ++i) {
    for (auto channel : {&Magick::PixelPacket::red, &Magick::PixelPacket::green,
                         &Magick::PixelPacket::blue}) {
      largest = std::max(largest, std::abs(pa[i].*channel / 257 - pb[i].*channel / 257));
    }
  }
  return largest;
}

// Sizes where resizing the reduced decode to the fitted box with the library's own geometry
// would come out a pixel narrower or shorter than resizing the whole picture.
TEST_F(PreviewPictureTest, ReducedJpegDecodeDrawsAtTheWholePicturesSize) {
  struct SizeCase {
    std::size_t columns;
    std::size_t rows;
    RECT box;
  };
  const SizeCase cases[] = {
      {665, 1578, {0, 0, 400, 300}}, {1356, 1299, {0, 0, 276, 276}},
      {1209, 2807, {0, 0, 276, 276}}, {1943, 675, {0, 0, 215, 215}},
      {736, 641, {0, 0, 215, 215}},
  };
  for (const SizeCase& c : cases) {
    const std::string path = folder_.File("photo.jpg");
    testing::WritePicture(path, c.columns, c.rows, "gradient:red-blue");
    const PreviewPicture picture = ReadPreviewPicture(SourceFile::Open(path), c.box);
    const std::string what = std::to_string(c.columns) + "x" + std::to_string(c.rows);
    EXPECT_EQ(picture.columns, c.columns) << what;
    EXPECT_EQ(picture.rows, c.rows) << what;
    EXPECT_LT(picture.image.columns(), c.columns) << what << " was not decoded reduced";

    const RECT fitted = FitAndCentre(c.box, c.columns, c.rows);
    // Never decoded below the fitted box, so the library's resize only ever reduces it.
    EXPECT_GE(picture.image.columns(), static_cast<std::size_t>(fitted.right - fitted.left));
    EXPECT_GE(picture.image.rows(), static_cast<std::size_t>(fitted.bottom - fitted.top));
    Magick::Image whole(path);
    whole.resize(Magick::Geometry(fitted.right - fitted.left, fitted.bottom - fitted.top));
    const Magick::Image resized = ResizedCopy(picture, fitted);
    ASSERT_EQ(resized.columns(), whole.columns()) << what;
    ASSERT_EQ(resized.rows(), whole.rows()) << what;
    // The two resamplings of this gradient differ by up to 3 levels (measured); swapped
    // channels or a wrong part of the picture differ by far more.
    EXPECT_LE(LargestByteDifference(resized, whole), 4) << what;
  }
}

TEST_F(PreviewPictureTest, PicturesNotTwiceTheBoxAreDecodedWhole) {
  struct WholeCase {
    const char* name;
    std::size_t columns;
    std::size_t rows;
  };
  // A JPEG smaller than the box would be enlarged by the decoder itself if it were asked to;
  // one under twice the box gains nothing; other formats have no reduced decode.
  const WholeCase cases[] = {
      {"small.jpg", 100, 80}, {"medium.jpg", 540, 400}, {"large.png", 1200, 900}};
  const RECT box{0, 0, 276, 276};
  for (const WholeCase& c : cases) {
    const std::string path = folder_.File(c.name);
    testing::WritePicture(path, c.columns, c.rows, "gradient:red-blue");
    const PreviewPicture picture = ReadPreviewPicture(SourceFile::Open(path), box);
    EXPECT_EQ(picture.image.columns(), c.columns) << c.name;
    EXPECT_EQ(picture.image.rows(), c.rows) << c.name;
    EXPECT_EQ(picture.columns, c.columns) << c.name;
    EXPECT_EQ(picture.rows, c.rows) << c.name;
  }
}

// A phone's portrait photo, stored on its side with the tag that turns it: the preview stands
// upright, and its reduced decode is asked for in the stored picture's proportions.
TEST_F(PreviewPictureTest, TurnedPhotoIsShownUpright) {
  const std::string path = folder_.File("portrait.jpg");
  testing::WriteQuadrants(path, 2000, 1500);
  testing::WriteWholeFile(path, testing::WithExifOrientation(testing::ReadWholeFile(path), 6));
  const RECT box{0, 0, 276, 276};

  const PreviewPicture picture = ReadPreviewPicture(SourceFile::Open(path), box);
  EXPECT_EQ(picture.columns, 1500u);
  EXPECT_EQ(picture.rows, 2000u);
  EXPECT_LT(picture.image.columns(), 1500u) << "was not decoded reduced";
  EXPECT_LT(picture.image.columns(), picture.image.rows()) << "is not upright";
  const Magick::Image shown = ResizedCopy(picture, FitAndCentre(box, 1500, 2000));
  // Turned a quarter clockwise, the stored top-left corner is at the top right.
  const Magick::Color top_right = shown.pixelColor(shown.columns() - 3, 2);
  const Magick::Color top_left = shown.pixelColor(2, 2);
  EXPECT_GT(top_right.redQuantum(), 50000) << "the stored top-left corner";
  EXPECT_GT(top_left.greenQuantum(), 50000) << "the stored bottom-left corner";
}

TEST_F(PreviewPictureTest, ContentsThatAreNoPictureThrowAnError) {
  const std::string path = folder_.File("fake.jpg");
  testing::WriteText(path, "this is not a picture\n");
  EXPECT_THROW(ReadPreviewPicture(SourceFile::Open(path), RECT{0, 0, 276, 276}), Magick::Error);
}

}  // namespace
}  // namespace vellumark
