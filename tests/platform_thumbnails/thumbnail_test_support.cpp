/*
 * Helpers that make pictures with known contents for the thumbnail tests and read back pixels and
 * file modes for comparison. JpegOf makes the bytes of a JPEG, and WithExifThumbnail puts one such
 * JPEG inside another, so a camera's file can be imitated without a sample photo. The helpers that
 * create images set ImageMagick up themselves.
 */
#include <gtest/gtest.h>

#include "thumbnail_test_support.h"

#include <Magick++.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>

#include "convert/magick_setup.h"

namespace platform::thumbnails::testing {

Bgra PixelAt(const ThumbnailImage& image, int x, int y) {
  // There is no bounds check: x and y must lie inside the image. In an image 128 wide, (2, 1)
  // starts at (128 + 2) * 4 = 520.
  const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
  return {image.bgra[at], image.bgra[at + 1], image.bgra[at + 2], image.bgra[at + 3]};
}

::testing::AssertionResult NearColour(const Bgra& pixel, const std::string& colour,
                                      int tolerance) {
  // Expects #RRGGBB and skips the #: #4080C0 splits into 64, 128 and 192. Alpha gets no tolerance,
  // the pixel must be opaque.
  const long rgb = std::strtol(colour.c_str() + 1, nullptr, 16);
  const int red = static_cast<int>(rgb >> 16) & 0xFF;
  const int green = static_cast<int>(rgb >> 8) & 0xFF;
  const int blue = static_cast<int>(rgb) & 0xFF;
  if (std::abs(pixel.red - red) <= tolerance && std::abs(pixel.green - green) <= tolerance &&
      std::abs(pixel.blue - blue) <= tolerance && pixel.alpha == 255) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "rgba(" << pixel.red << "," << pixel.green << "," << pixel.blue << ","
         << pixel.alpha << ") is not " << colour;
}

void WriteSolid(const std::string& path, std::size_t columns, std::size_t rows,
                const std::string& colour) {
  vellumark::EnsureMagickInitialised();
  Magick::Image image(Magick::Geometry(columns, rows), Magick::Color(colour));
  image.write(path);
}

std::string WithExifThumbnail(const std::string& jpeg, const std::string& thumbnail,
                              int orientation, bool big_endian) {
  // Offsets count from the byte-order mark: the header takes 8 bytes, IFD0 2 + 12 + 4 = 18 up to
  // 26, and IFD1 2 + 24 + 4 = 30 up to 56. Adding an entry moves every offset after it.
  std::string tiff;
  auto u16 = [&](unsigned v) {
    const char high = static_cast<char>(v >> 8);
    const char low = static_cast<char>(v & 0xFF);
    tiff += big_endian ? high : low;
    tiff += big_endian ? low : high;
  };
  auto u32 = [&](unsigned v) {
    if (big_endian) {
      u16(v >> 16);
      u16(v & 0xFFFF);
    } else {
      u16(v & 0xFFFF);
      u16(v >> 16);
    }
  };
  tiff += big_endian ? "MM" : "II";
  u16(42);
  u32(8);
  // IFD0 at 8: the orientation; IFD1 at 26: where the thumbnail is; the thumbnail at 56.
  u16(1);
  // A 16-bit value fills the first half of its 4-byte field in either byte order, so the padding
  // follows it.
  u16(0x0112), u16(3), u32(1), u16(static_cast<unsigned>(orientation)), u16(0);
  u32(26);
  u16(2);
  u16(0x0201), u16(4), u32(1), u32(56);
  u16(0x0202), u16(4), u32(1), u32(static_cast<unsigned>(thumbnail.size()));
  u32(0);
  const std::string block = std::string("Exif\0\0", 6) + tiff + thumbnail;
  // The length counts its own two bytes but not the marker, and has to fit 16 bits, so block may
  // hold at most 65533 bytes.
  const std::size_t length = block.size() + 2;
  return jpeg.substr(0, 2) + "\xFF\xE1" + static_cast<char>(length >> 8) +
         static_cast<char>(length & 0xFF) + block + jpeg.substr(2);
}

std::string JpegOf(std::size_t width, std::size_t height, const std::string& source) {
  vellumark::EnsureMagickInitialised();
  Magick::Image image;
  // Generated sources such as gradient: and xc: take their dimensions from here, so this must come
  // before read.
  image.size(Magick::Geometry(width, height));
  image.read(source);
  image.magick("JPEG");
  image.quality(90);
  Magick::Blob blob;
  image.write(&blob);
  return std::string(static_cast<const char*>(blob.data()), blob.length());
}

void SetModificationTime(const std::string& path, std::int64_t seconds) {
  const timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

unsigned ModeOf(const std::string& path) {
  struct stat status {};
  // The 0 for a file that can't be examined matches none of the modes the tests expect.
  if (stat(path.c_str(), &status) != 0) return 0;
  return status.st_mode & 07777;
}

}  // namespace platform::thumbnails::testing
