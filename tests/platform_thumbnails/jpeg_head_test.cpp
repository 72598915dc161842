// The start of a JPEG file read for its size, orientation and the camera's small picture:
// found in either byte order, and anything malformed taken for none rather than trusted.
#include "platform/thumbnails/jpeg_head.h"

#include <gtest/gtest.h>

#include "thumbnail_test_support.h"

namespace platform::thumbnails {
namespace {

TEST(JpegHeadTest, FindsTheSmallPictureTheOrientationAndTheSize) {
  const std::string photo = testing::JpegOf(640, 480, "gradient:red-blue");
  const std::string small = testing::JpegOf(160, 120, "gradient:red-blue");
  for (const bool big_endian : {false, true}) {
    const std::string file = testing::WithExifThumbnail(photo, small, 6, big_endian);
    const std::optional<JpegHead> head = ReadJpegHead(file);
    ASSERT_TRUE(head) << big_endian;
    EXPECT_EQ(head->thumbnail, small) << big_endian;
    EXPECT_EQ(head->orientation, 6) << big_endian;
    EXPECT_EQ(head->picture_width, 640) << big_endian;
    EXPECT_EQ(head->picture_height, 480) << big_endian;
  }
  const std::optional<JpegHead> plain = ReadJpegHead(photo);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->thumbnail, "");
  EXPECT_EQ(plain->orientation, 1);
  EXPECT_EQ(plain->picture_width, 640);
}

// Each way a file can lie about its small picture: none is taken, nothing is read outside the
// bytes given (the sanitizer builds would see it).
TEST(JpegHeadTest, MalformedBlocksGiveNoSmallPicture) {
  const std::string photo = testing::JpegOf(64, 48, "gradient:red-blue");
  const std::string small = testing::JpegOf(16, 12, "gradient:red-blue");
  const std::string good = testing::WithExifThumbnail(photo, small, 1);
  const std::size_t tiff = 2 + 4 + 6;  // SOI, APP1 marker and length, "Exif\0\0"
  auto changed = [&](std::size_t at, const std::string& bytes) {
    std::string file = good;
    file.replace(tiff + at, bytes.size(), bytes);
    return file;
  };
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"offset past the block", changed(26 + 2 + 8, std::string("\xFF\xFF\x00\x00", 4))},
      {"length past the block", changed(26 + 2 + 12 + 8, std::string("\xFF\xFF\x00\x00", 4))},
      {"directory count past the block", changed(26, std::string("\xFF\xFF", 2))},
      {"second directory pointing back", changed(8 + 2 + 12, std::string("\x08\x00\x00\x00", 4))},
      {"not a TIFF header", changed(0, "XX")},
      {"thumbnail not a JPEG", changed(56, "..")},
      {"cut inside the block", good.substr(0, tiff + 40)},
  };
  for (const auto& c : cases) {
    const std::optional<JpegHead> head = ReadJpegHead(c.file);
    if (head) EXPECT_EQ(head->thumbnail, "") << c.what;
  }
  EXPECT_FALSE(ReadJpegHead("not a JPEG at all"));
  EXPECT_FALSE(ReadJpegHead(good.substr(0, 2)));
}

TEST(JpegHeadTest, SameProportionsAllowsTheThumbnailsRoundingOnly) {
  const struct {
    int tw, th, pw, ph;
    bool same;
  } cases[] = {
      {160, 120, 4000, 3000, true},   // 4:3 exactly
      {160, 107, 6000, 4000, true},   // 3:2, 106.7 rounded
      {160, 106, 6000, 4000, true},   // or cut
      {160, 120, 1920, 1080, false},  // 16:9 photo in a 4:3 thumbnail: bars
      {160, 90, 4000, 3000, false},   // cropped to 16:9
      {120, 160, 4000, 3000, false},  // the other way round
      {0, 120, 4000, 3000, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SameProportions(c.tw, c.th, c.pw, c.ph), c.same)
        << c.tw << "x" << c.th << " for " << c.pw << "x" << c.ph;
  }
}

}  // namespace
}  // namespace platform::thumbnails
