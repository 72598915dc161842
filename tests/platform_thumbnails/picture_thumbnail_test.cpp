/*
 * Runs real picture files, written into a temporary folder, through the thumbnail readers and
 * checks the size, the pixels and the recorded picture size. ReadPictureThumbnail returns an
 * outcome beside the image, and the tests look at the image only once the outcome is kPicture;
 * ReadEmbeddedThumbnail returns an optional, empty where the file has no usable small picture.
 * Colours are compared at chosen points with a tolerance. ImageMagick must be set up before the
 * first image is made, which the fixture's SetUp sees to, and one test takes ImageMagick's own
 * thumbnail as the measure.
 */
#include "platform/thumbnails/picture_thumbnail.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "convert/magick_setup.h"
#include "tests/filedialog/test_pictures.h"
#include "thumbnail_test_support.h"

namespace platform::thumbnails {
namespace {

using testing::NearColour;
using testing::PixelAt;
using vellumark::testing::kBottomLeft;
using vellumark::testing::kBottomRight;
using vellumark::testing::kTopLeft;
using vellumark::testing::kTopRight;

class PictureThumbnailTest : public ::testing::Test {
 protected:
  void SetUp() override { vellumark::EnsureMagickInitialised(); }

  // Passes a flag that no test sets, so these reads run to their end; the cancelling test calls
  // ReadPictureThumbnail itself with a flag of its own.
  PictureThumbnail Read(const std::string& path, int edge = 128) {
    return ReadPictureThumbnail(path, edge, not_cancelled_);
  }

  vellumark::testing::TempFolder folder_;
  std::atomic<bool> not_cancelled_{false};
};

// Each corner of a quadrant picture's thumbnail keeps its colour, whatever the format and
// whether the decoder reduced the picture (the large JPEG) or not.
TEST_F(PictureThumbnailTest, QuadrantsKeepTheirPlacesAndColours) {
  const struct {
    const char* name;
    std::size_t columns, rows;
    PixelSize thumbnail;
    // JPEG's losses shift the colours, hence 24 for those files against 2 for the others.
    int tolerance;
  } cases[] = {
      {"q.png", 400, 300, {128, 96}, 2},    {"q.bmp", 400, 300, {128, 96}, 2},
      {"q.tif", 2000, 1500, {128, 96}, 2},  {"q.gif", 300, 400, {96, 128}, 2},
      {"q.jpg", 400, 300, {128, 96}, 24},   {"big.jpg", 4000, 3000, {128, 96}, 24},
  };
  for (const auto& c : cases) {
    const std::string path = folder_.File(c.name);
    vellumark::testing::WriteQuadrants(path, c.columns, c.rows);
    const PictureThumbnail read = Read(path);
    // PixelAt indexes without a bounds check, so a failed read has to end the test before the
    // pixels are touched.
    ASSERT_EQ(read.outcome, PictureRead::kPicture) << c.name;
    const ThumbnailImage& image = read.image;
    EXPECT_EQ((PixelSize{image.width, image.height}), c.thumbnail) << c.name;
    EXPECT_EQ(image.picture_width, static_cast<int>(c.columns)) << c.name;
    EXPECT_EQ(image.picture_height, static_cast<int>(c.rows)) << c.name;
    // Three off the size mirrors coordinate 2: a 128-pixel row ends at index 127, and 125 lies two
    // in from it. Such points are far from the middle, where scaling blends the quadrants.
    const int right = image.width - 3;
    const int bottom = image.height - 3;
    EXPECT_TRUE(NearColour(PixelAt(image, 2, 2), kTopLeft, c.tolerance)) << c.name;
    EXPECT_TRUE(NearColour(PixelAt(image, right, 2), kTopRight, c.tolerance)) << c.name;
    EXPECT_TRUE(NearColour(PixelAt(image, 2, bottom), kBottomLeft, c.tolerance)) << c.name;
    EXPECT_TRUE(NearColour(PixelAt(image, right, bottom), kBottomRight, c.tolerance)) << c.name;
  }
}

// An SVG drawing (whatever its name) is drawn at the thumbnail's size by the same drawing the
// conversion uses, its own size recorded as the picture's.
TEST_F(PictureThumbnailTest, DrawingsAreDrawnAtTheThumbnailsSize) {
  const std::string quadrants = std::string(
      "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='300'>") +
      "<rect width='200' height='150' fill='" + kTopLeft + "'/>" +
      "<rect x='200' width='200' height='150' fill='" + kTopRight + "'/>" +
      "<rect y='150' width='200' height='150' fill='" + kBottomLeft + "'/>" +
      "<rect x='200' y='150' width='200' height='150' fill='" + kBottomRight + "'/></svg>";
  // Both files hold the same SVG text, so the .png one passes only if the contents and not the
  // extension decide how it is read.
  for (const char* name : {"drawing.svg", "drawing.png"}) {
    const std::string path = folder_.File(name);
    vellumark::testing::WriteText(path, quadrants);
    const PictureThumbnail read = Read(path);
    ASSERT_EQ(read.outcome, PictureRead::kPicture) << name;
    EXPECT_EQ((PixelSize{read.image.width, read.image.height}), (PixelSize{128, 96})) << name;
    EXPECT_EQ(read.image.picture_width, 400) << name;
    EXPECT_EQ(read.image.picture_height, 300) << name;
    EXPECT_TRUE(NearColour(PixelAt(read.image, 2, 2), kTopLeft, 2)) << name;
    EXPECT_TRUE(NearColour(PixelAt(read.image, 125, 93), kBottomRight, 2)) << name;
  }
}

TEST_F(PictureThumbnailTest, SmallPicturesAreNotEnlarged) {
  const std::string path = folder_.File("small.jpg");
  testing::WriteSolid(path, 60, 40, "#3366CC");
  const PictureThumbnail read = Read(path, 256);
  ASSERT_EQ(read.outcome, PictureRead::kPicture);
  EXPECT_EQ(read.image.width, 60);
  EXPECT_EQ(read.image.height, 40);
  EXPECT_TRUE(NearColour(PixelAt(read.image, 30, 20), "#3366CC", 8));
}

// Stored on its side with the tag that says "turn a quarter clockwise to view": the
// thumbnail stands upright, the stored top-left corner at its top right.
TEST_F(PictureThumbnailTest, OrientationTagIsApplied) {
  const std::string path = folder_.File("sideways.tif");
  vellumark::testing::WriteQuadrants(path, 300, 200);
  Magick::Image image(path);
  image.orientation(Magick::RightTopOrientation);
  image.write(path);

  const PictureThumbnail read = Read(path);
  ASSERT_EQ(read.outcome, PictureRead::kPicture);
  // Turned, the 300 x 200 picture is 200 x 300, so the height takes the 128 and the width is 200 *
  // 128 / 300 = 85.3, so 85. The recorded picture size is the turned one too.
  EXPECT_EQ((PixelSize{read.image.width, read.image.height}), (PixelSize{85, 128}));
  EXPECT_EQ(read.image.picture_width, 200);
  EXPECT_EQ(read.image.picture_height, 300);
  EXPECT_TRUE(NearColour(PixelAt(read.image, 82, 2), kTopLeft, 2));
  EXPECT_TRUE(NearColour(PixelAt(read.image, 2, 2), kBottomLeft, 2));
}

TEST_F(PictureThumbnailTest, OnlyTheFirstFrameIsShown) {
  const std::string path = folder_.File("frames.gif");
  // The frames differ over their whole area, so one sample in the middle tells which was read, and
  // a blend of the two would fail as well.
  std::vector<Magick::Image> frames = {Magick::Image(Magick::Geometry(50, 50), "#0000FF"),
                                       Magick::Image(Magick::Geometry(50, 50), "#FF0000")};
  Magick::writeImages(frames.begin(), frames.end(), path);
  const PictureThumbnail read = Read(path);
  ASSERT_EQ(read.outcome, PictureRead::kPicture);
  EXPECT_TRUE(NearColour(PixelAt(read.image, 25, 25), "#0000FF", 2));
}

TEST_F(PictureThumbnailTest, PrintColoursComeOutAsOnScreen) {
  const std::string path = folder_.File("cmyk.jpg");
  Magick::Image image(Magick::Geometry(64, 64), Magick::Color("#FF0000"));
  // The file then holds four ink channels, which the reader has to bring back to RGB; the
  // tolerance of 12 leaves room for rounding and JPEG loss.
  image.colorSpace(Magick::CMYKColorspace);
  image.write(path);
  const PictureThumbnail read = Read(path);
  ASSERT_EQ(read.outcome, PictureRead::kPicture);
  EXPECT_TRUE(NearColour(PixelAt(read.image, 32, 32), "#FF0000", 12));
}

TEST_F(PictureThumbnailTest, TransparencyIsKept) {
  const std::string path = folder_.File("bands.png");
  vellumark::testing::WriteTransparentBands(path);  // 276 × 276: opaque, clear, half
  const PictureThumbnail read = Read(path);
  ASSERT_EQ(read.outcome, PictureRead::kPicture);
  // Columns 10, 64 and 118 fall in the left, middle and right third of the 128, one for each band
  // and away from the borders where scaling mixes alpha. NearColour is no help here, as it demands
  // an opaque pixel.
  EXPECT_EQ(PixelAt(read.image, 10, 64).alpha, 255);
  EXPECT_EQ(PixelAt(read.image, 64, 64).alpha, 0);
  EXPECT_NEAR(PixelAt(read.image, 118, 64).alpha, 128, 2);
}

// cut.png needs its explicit length of 16, because the zero bytes inside would otherwise end the
// string early; it stops right after the first chunk's type, before any dimensions. A missing file
// must give the same outcome as one that can't be decoded.
TEST_F(PictureThumbnailTest, FilesWithoutAPictureGiveNone) {
  const struct {
    const char* name;
    std::string contents;
  } cases[] = {
      {"text.jpg", "not a picture at all"},
      {"empty.png", ""},
      {"cut.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16)},
      {"header-only.jpg", "\xFF\xD8\xFF\xE0"},
  };
  for (const auto& c : cases) {
    const std::string path = folder_.File(c.name);
    vellumark::testing::WriteText(path, c.contents);
    EXPECT_EQ(Read(path).outcome, PictureRead::kNoPicture) << c.name;
  }
  EXPECT_EQ(Read(folder_.File("missing.png")).outcome, PictureRead::kNoPicture);
}

TEST_F(PictureThumbnailTest, CancelledReadGivesNoThumbnail) {
  for (const char* name : {"q.png", "q.jpg"}) {
    const std::string path = folder_.File(name);
    vellumark::testing::WriteQuadrants(path, 400, 300);
    // Set before the read begins. Both files are valid pictures, so kCancelled can come only from
    // the flag, and it stays distinct from kNoPicture, which speaks about the file itself.
    const std::atomic<bool> cancelled{true};
    EXPECT_EQ(ReadPictureThumbnail(path, 128, cancelled).outcome, PictureRead::kCancelled) << name;
  }
}

// PSNR in decibels of two thumbnails of the same size, over their colour channels.
double Psnr(const ThumbnailImage& a, const ThumbnailImage& b) {
  double sum = 0;
  std::size_t count = 0;
  // Both buffers are indexed by a's length, so b must be at least as long.
  for (std::size_t i = 0; i < a.bgra.size(); ++i) {
    // Alpha is the fourth byte of each pixel; counting it would lift the result for two opaque
    // thumbnails, which agree there exactly.
    if (i % 4 == 3) continue;
    const double d = static_cast<double>(a.bgra[i]) - b.bgra[i];
    sum += d * d;
    ++count;
  }
  // Equal images have no error to divide by, so 99 stands for infinity. Otherwise sum / count is
  // the mean squared error: the 30 dB asked for below allows 65025 / 1000 = 65, a root mean square
  // of about 8 levels.
  return sum == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / (sum / count));
}

// Taken by value because Magick++ does not let a const image write its pixels out. One byte per
// channel in BGRA order matches the layout of bgra, so the two thumbnails can be compared byte for
// byte.
ThumbnailImage ThumbnailOf(Magick::Image image) {
  ThumbnailImage thumbnail;
  thumbnail.width = static_cast<int>(image.columns());
  thumbnail.height = static_cast<int>(image.rows());
  thumbnail.bgra.resize(image.columns() * image.rows() * 4);
  image.write(0, 0, image.columns(), image.rows(), "BGRA", Magick::CharPixel,
              thumbnail.bgra.data());
  return thumbnail;
}

// A phone's photo, stored on its side: decoded straight by libjpeg at a reduced scale, its
// thumbnail is the one ImageMagick's own -thumbnail makes of the upright picture.
TEST_F(PictureThumbnailTest, PhotosThumbnailIsWhatTheLibraryWouldMake) {
  const std::string path = folder_.File("photo.jpg");
  // Photo-like detail (a plasma made small and enlarged: making it large takes long), and a
  // camera's picture that is not the photo's, which the thumbnail must not show.
  Magick::Image plasma;
  plasma.size(Magick::Geometry(600, 450));
  plasma.read("plasma:fractal");
  plasma.resize(Magick::Geometry("2400x1800!"));
  plasma.magick("JPEG");
  Magick::Blob photo;
  plasma.write(&photo);
  // The black picture has the photo's 4:3 shape, so its proportions give no ground to reject it;
  // the comparison of pixels at the end is what would show it. Orientation 6 makes the stored 2400
  // x 1800 an upright 1800 x 2400.
  vellumark::testing::WriteText(
      path, testing::WithExifThumbnail(
                std::string(static_cast<const char*>(photo.data()), photo.length()),
                testing::JpegOf(160, 120, "xc:black"), 6));
  const PictureThumbnail read = Read(path);
  ASSERT_EQ(read.outcome, PictureRead::kPicture);
  EXPECT_EQ((PixelSize{read.image.width, read.image.height}), (PixelSize{96, 128}));
  EXPECT_EQ(read.image.picture_width, 1800);
  EXPECT_EQ(read.image.picture_height, 2400);

  Magick::Image reference(path);
  // Without the turn the reference would be 128 x 96, and the check of its columns would end the
  // test before Psnr compared unlike pictures.
  reference.autoOrient();
  reference.thumbnail(Magick::Geometry(128, 128));
  ASSERT_EQ(reference.columns(), 96u);
  EXPECT_GE(Psnr(read.image, ThumbnailOf(reference)), 30.0);
}

// The small picture a camera wrote into the file: upright, at the size the photo's own thumbnail
// will have, and only when it shows the photo's proportions.
TEST_F(PictureThumbnailTest, CamerasSmallPictureIsShownInThePhotosPlace) {
  const std::string photo_path = folder_.File("photo.jpg");
  const std::string photo = testing::JpegOf(1600, 1200, "gradient:red-blue");
  vellumark::testing::WriteText(photo_path, testing::WithExifThumbnail(
      photo, testing::JpegOf(160, 120, "gradient:red-blue"), 6));
  // The small picture turned is 120 x 160, which scales to 96 x 128. The recorded size comes from
  // the photo, 1600 x 1200 turned, and not from the small picture.
  const std::optional<ThumbnailImage> shown = ReadEmbeddedThumbnail(photo_path, 128);
  ASSERT_TRUE(shown);
  EXPECT_EQ((PixelSize{shown->width, shown->height}), (PixelSize{96, 128}));
  EXPECT_EQ(shown->picture_width, 1200);
  EXPECT_EQ(shown->picture_height, 1600);
  // Turned a quarter clockwise, the red top of the stored gradient is on the right.
  EXPECT_TRUE(NearColour(PixelAt(*shown, 93, 64), "#FF0000", 40));
  EXPECT_TRUE(NearColour(PixelAt(*shown, 2, 64), "#0000FF", 40));

  // Each file fails for its own reason: a 4:3 picture inside a 16:9 photo of the same red, a photo
  // with no small picture, and a bare PNG signature.
  const struct {
    const char* name;
    std::string bytes;
  } none[] = {
      {"bars.jpg", testing::WithExifThumbnail(testing::JpegOf(1920, 1080, "xc:red"),
                                              testing::JpegOf(160, 120, "xc:red"), 1)},
      {"plain.jpg", photo},
      {"picture.png", "\x89PNG\r\n\x1A\n"},
  };
  for (const auto& c : none) {
    const std::string path = folder_.File(c.name);
    vellumark::testing::WriteText(path, c.bytes);
    EXPECT_FALSE(ReadEmbeddedThumbnail(path, 128)) << c.name;
  }
  EXPECT_FALSE(ReadEmbeddedThumbnail(folder_.File("missing.jpg"), 128));
}

}  // namespace
}  // namespace platform::thumbnails
