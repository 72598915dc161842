/*
 * Exercises the cache that programs share, on a real folder: thumbnails and failure records are
 * stored, looked up again and also opened directly with ImageMagick to see the keys in the file. A
 * lookup goes from the picture's URI to a file name and then holds the keys inside against the
 * picture's FileStamp, so the tests provoke a miss by changing the URI, the stamp or the keys. The
 * last tests go below the cache to ReadThumbnailPng and what it accepts as a thumbnail.
 */
#include "platform/thumbnails/shared_cache.h"

#include <Magick++.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "convert/magick_setup.h"
#include "platform/thumbnails/file_uri.h"
#include "platform/thumbnails/thumbnail_png.h"
#include "tests/filedialog/test_pictures.h"
#include "thumbnail_test_support.h"

namespace platform::thumbnails {
namespace {

using testing::ModeOf;
using testing::NearColour;
using testing::PixelAt;

// Colours come in the buffer's own order, so (0, 0, 255) is red. The recorded picture size is left
// for the caller to fill in.
ThumbnailImage Solid(int width, int height, std::uint8_t blue, std::uint8_t green,
                     std::uint8_t red) {
  ThumbnailImage image;
  image.width = width;
  image.height = height;
  for (int i = 0; i < width * height; ++i) image.bgra.insert(image.bgra.end(), {blue, green, red, 255});
  return image;
}

// Writes a thumbnail file the way another program might: RGB without alpha, only the keys
// given (an empty value leaves the key out).
void WriteForeignThumbnail(const std::string& path, int width, int height,
                           const std::string& uri, const std::string& mtime) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  Magick::Image image(Magick::Geometry(width, height), Magick::Color("#4080C0"));
  image.type(Magick::TrueColorType);
  if (!uri.empty()) image.attribute("Thumb::URI", uri);
  if (!mtime.empty()) image.attribute("Thumb::MTime", mtime);
  // PNG colour type 2 is RGB without alpha. It is forced because an image of one colour might
  // otherwise be written with a palette.
  image.defineValue("png", "color-type", "2");
  image.write(path);
}

// The members build on one another in declaration order: root_ and picture_ need folder_, uri_
// needs picture_ and cache_ needs root_. The cache folder is not created here, so the first Store
// has to make it.
class SharedCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vellumark::EnsureMagickInitialised();
    testing::WriteSolid(picture_, 400, 300, "#FF0000");
    testing::SetModificationTime(picture_, 1700000000);
    // Taken only after the time is set, so that the stamp carries the same seconds as the
    // Thumb::MTime texts the tests expect.
    stamp_ = *StampOfReadableFile(picture_);
  }

  vellumark::testing::TempFolder folder_;
  const std::string root_ = folder_.File("cache/thumbnails");
  const std::string picture_ = folder_.File("my photo.png");
  const std::string uri_ = FileUri(picture_);
  FileStamp stamp_;
  SharedThumbnailCache cache_{root_, CacheSize::kNormal, "vellumark-test"};
};

TEST_F(SharedCacheTest, StoredThumbnailHasTheStandardsNameKeysAndModes) {
  ThumbnailImage thumbnail = Solid(128, 96, 0, 0, 255);
  thumbnail.picture_width = 400;
  thumbnail.picture_height = 300;
  ASSERT_TRUE(cache_.Store(uri_, stamp_, thumbnail));

  const std::string path = root_ + "/normal/" + ThumbnailFileName(uri_);
  EXPECT_EQ(cache_.ThumbnailPath(uri_), path);
  EXPECT_EQ(ModeOf(path), 0600U);
  // Store had to make all three levels, the parent of the cache root included, and each must be
  // closed to other users.
  for (const std::string& folder : {folder_.File("cache"), root_, root_ + "/normal"}) {
    EXPECT_EQ(ModeOf(folder), 0700U) << folder;
  }
  // Nothing but the thumbnail is left in the folder: the temporary file was renamed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_ + "/normal"),
                          std::filesystem::directory_iterator()),
            1);

  Magick::Image png;
  png.read(path);
  EXPECT_EQ(png.magick(), "PNG");
  EXPECT_EQ(png.columns(), 128U);
  EXPECT_EQ(png.rows(), 96U);
  EXPECT_EQ(png.attribute("Thumb::URI"), uri_);
  EXPECT_EQ(png.attribute("Thumb::MTime"), "1700000000");
  EXPECT_EQ(png.attribute("Thumb::Size"), std::to_string(stamp_.size));
  EXPECT_EQ(png.attribute("Thumb::Image::Width"), "400");
  EXPECT_EQ(png.attribute("Thumb::Image::Height"), "300");
  // The thumbnail is one opaque colour, which an encoder might shrink to a palette or plain RGB;
  // the file has to be 8-bit RGBA all the same.
  EXPECT_EQ(png.attribute("png:IHDR.color_type"), "6 (RGBA)");
  EXPECT_EQ(png.attribute("png:IHDR.bit_depth"), "8");
  EXPECT_EQ(png.attribute("png:IHDR.interlace_method"), "0 (Not interlaced)");

  const std::optional<ThumbnailImage> found = cache_.Find(uri_, stamp_);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->bgra, thumbnail.bgra);
  EXPECT_EQ(found->picture_width, 400);
}

TEST_F(SharedCacheTest, OutOfDateThumbnailsAreNotUsed) {
  ASSERT_TRUE(cache_.Store(uri_, stamp_, Solid(16, 16, 0, 0, 255)));
  FileStamp touched = stamp_;
  touched.mtime_seconds += 1;
  FileStamp resized = stamp_;
  resized.size += 1;
  FileStamp same_second = stamp_;
  same_second.mtime_nanoseconds += 1;  // the key holds whole seconds only
  EXPECT_FALSE(cache_.Find(uri_, touched));
  EXPECT_FALSE(cache_.Find(uri_, resized));
  EXPECT_TRUE(cache_.Find(uri_, same_second));
  EXPECT_FALSE(cache_.Find(FileUri(folder_.File("other.png")), stamp_));

  // A thumbnail without its modification time is never taken for up to date.
  WriteForeignThumbnail(cache_.ThumbnailPath(uri_), 16, 16, uri_, "");
  EXPECT_FALSE(cache_.Find(uri_, stamp_));
}

TEST_F(SharedCacheTest, OtherProgramsThumbnailsAreUsedAsTheyAre) {
  // No Thumb::Size is written, yet the thumbnail is found: a missing size is no obstacle, whereas
  // a missing Thumb::MTime rules a file out. The 100 x 75 pixels come back unscaled, though the
  // normal size would allow 128 x 96.
  WriteForeignThumbnail(cache_.ThumbnailPath(uri_), 100, 75, uri_, "1700000000");
  const std::optional<ThumbnailImage> found = cache_.Find(uri_, stamp_);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->width, 100);
  EXPECT_EQ(found->height, 75);
  EXPECT_TRUE(NearColour(PixelAt(*found, 50, 37), "#4080C0", 1));
}

TEST_F(SharedCacheTest, LargeThumbnailServesTheNormalSize) {
  const SharedThumbnailCache large(root_, CacheSize::kLarge, "vellumark-test");
  ASSERT_TRUE(large.Store(uri_, stamp_, Solid(256, 192, 0, 0, 255)));
  // The normal folder holds nothing for this URI, so the lookup goes on to the large one and
  // returns its 256 pixels unreduced.
  const std::optional<ThumbnailImage> found = cache_.Find(uri_, stamp_);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->width, 256);
}

TEST_F(SharedCacheTest, FailuresAreRecordedForThisProgram) {
  EXPECT_FALSE(cache_.HasFailure(uri_, stamp_));
  ASSERT_TRUE(cache_.StoreFailure(uri_, stamp_));
  // Filed under the program's name and not under a size: that one program could not read a picture
  // says nothing about the others.
  const std::string path = root_ + "/fail/vellumark-test/" + ThumbnailFileName(uri_);
  EXPECT_EQ(cache_.FailurePath(uri_), path);
  EXPECT_EQ(ModeOf(path), 0600U);
  EXPECT_EQ(ModeOf(root_ + "/fail"), 0700U);
  Magick::Image png(path);
  EXPECT_EQ(png.attribute("Thumb::URI"), uri_);
  EXPECT_EQ(png.attribute("Thumb::MTime"), "1700000000");

  EXPECT_TRUE(cache_.HasFailure(uri_, stamp_));
  FileStamp touched = stamp_;
  // An older time voids the record too, so the times must be equal; checking only for a newer
  // picture would not do.
  touched.mtime_seconds -= 5;
  EXPECT_FALSE(cache_.HasFailure(uri_, touched));
  EXPECT_FALSE(cache_.Find(uri_, stamp_));  // a failure is no thumbnail
}

// The folder for the cache lies below a plain file, so nothing can be made there (whoever runs
// the test, root included).
TEST_F(SharedCacheTest, UnwritableCacheCostsOnlyTheSharing) {
  vellumark::testing::WriteText(folder_.File("plain"), "x");
  const SharedThumbnailCache blocked(folder_.File("plain/thumbnails"), CacheSize::kNormal,
                                     "vellumark-test");
  // Failing to write is reported as false and failing to read as nothing found; an exception from
  // one of these calls would fail the test.
  EXPECT_FALSE(blocked.Store(uri_, stamp_, Solid(16, 16, 0, 0, 255)));
  EXPECT_FALSE(blocked.StoreFailure(uri_, stamp_));
  EXPECT_FALSE(blocked.Find(uri_, stamp_));
  EXPECT_FALSE(blocked.HasFailure(uri_, stamp_));
}

TEST_F(SharedCacheTest, ContainsOnlyWhatLiesInsideTheCache) {
  EXPECT_TRUE(cache_.Contains(root_ + "/normal/x.png"));
  // Dots are resolved before the comparison, so this path is inside while the one that climbs out
  // of root_ is not. The match must also end at a separator: root_ with an x appended starts with
  // the same text but is another folder.
  EXPECT_TRUE(cache_.Contains(root_ + "/./large/../normal/x.png"));
  EXPECT_FALSE(cache_.Contains(root_));
  EXPECT_FALSE(cache_.Contains(root_ + "x/y.png"));
  EXPECT_FALSE(cache_.Contains(root_ + "/../y.png"));
  EXPECT_FALSE(cache_.Contains(picture_));
}

TEST(ThumbnailPngTest, PictureSidesAreTakenOnlyWhenPositiveWholeNumbers) {
  vellumark::EnsureMagickInitialised();
  vellumark::testing::TempFolder folder;
  const std::string path = folder.File("foreign.png");
  // A lenient parser would make 4 of "4e3" and 4000 of " 4000"; both must give 0. A bad side costs
  // only that value, as the thumbnail itself is still read. The empty row leaves the key out.
  const struct {
    const char* written;
    int read;
  } cases[] = {{"4000", 4000}, {"-4000", 0}, {"0", 0}, {"4e3", 0}, {" 4000", 0}, {"", 0}};
  for (const auto& c : cases) {
    Magick::Image image(Magick::Geometry(8, 6), Magick::Color("#4080C0"));
    image.attribute("Thumb::URI", "file:///a.jpg");
    image.attribute("Thumb::MTime", "1700000000");
    if (*c.written) image.attribute("Thumb::Image::Width", c.written);
    image.write(path);
    const std::optional<ThumbnailFile> read = ReadThumbnailPng(path);
    ASSERT_TRUE(read) << c.written;
    EXPECT_EQ(read->image.picture_width, c.read) << c.written;
  }
}

// Any program can write into the cache: what is not a thumbnail is passed over before the image
// library decodes it, since a damaged or huge PNG can take it seconds and gigabytes.
TEST(ThumbnailPngTest, WhatIsNoThumbnailIsNotDecoded) {
  vellumark::EnsureMagickInitialised();
  vellumark::testing::TempFolder folder;
  const std::string huge = folder.File("huge.png");
  // One pixel over the accepted width, with its counterpart exactly at 1024 below; two rows keep
  // both files small.
  Magick::Image(Magick::Geometry(1025, 2), Magick::Color("#4080C0")).write(huge);
  const std::string largest = folder.File("largest.png");
  Magick::Image(Magick::Geometry(1024, 2), Magick::Color("#4080C0")).write(largest);
  const std::string damaged = folder.File("damaged.png");
  std::string bytes;
  {
    std::ifstream in(largest, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // IEND takes the final 12 bytes and the chunk before it ends in a 4-byte CRC, so this byte lies
  // ahead of that CRC and the flipped bit makes it wrong.
  bytes[bytes.size() - 20] ^= 0x40;  // inside the last chunk before IEND
  std::ofstream(damaged, std::ios::binary) << bytes;
  const std::string fifo = folder.File("fifo.png");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

  EXPECT_TRUE(ReadThumbnailPng(largest));
  EXPECT_FALSE(ReadThumbnailPng(huge));
  EXPECT_FALSE(ReadThumbnailPng(damaged));
  EXPECT_FALSE(ReadThumbnailPng(fifo));  // and returns, rather than waiting for a writer
}

}  // namespace
}  // namespace platform::thumbnails
