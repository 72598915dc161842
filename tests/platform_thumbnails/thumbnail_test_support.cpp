#include <gtest/gtest.h>

#include "thumbnail_test_support.h"

#include <Magick++.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>

#include "convert/magick_setup.h"

namespace platform::thumbnails::testing {

Bgra PixelAt(const ThumbnailImage& image, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
  return {image.bgra[at], image.bgra[at + 1], image.bgra[at + 2], image.bgra[at + 3]};
}

::testing::AssertionResult NearColour(const Bgra& pixel, const std::string& colour,
                                      int tolerance) {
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

void SetModificationTime(const std::string& path, std::int64_t seconds) {
  const timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

unsigned ModeOf(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return 0;
  return status.st_mode & 07777;
}

}  // namespace platform::thumbnails::testing
