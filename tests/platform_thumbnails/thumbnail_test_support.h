// What the thumbnail tests share: pictures written for them and pixels read back.
#pragma once

#include <cstdint>
#include <string>

#include "platform/thumbnails/thumbnail_image.h"

namespace platform::thumbnails::testing {

struct Bgra {
  int blue, green, red, alpha;
};

// The pixel at x, y of a thumbnail.
Bgra PixelAt(const ThumbnailImage& image, int x, int y);

// Whether every channel of `pixel` lies within `tolerance` of the colour "#RRGGBB" (opaque).
::testing::AssertionResult NearColour(const Bgra& pixel, const std::string& colour,
                                      int tolerance);

// Writes a columns × rows picture in one colour, in the format the extension names.
void WriteSolid(const std::string& path, std::size_t columns, std::size_t rows,
                const std::string& colour);

// The bytes of a JPEG file with an Exif block put right after its start: the orientation tag
// (1 to 8) and `thumbnail` (a JPEG file's bytes) as the camera's small picture, in little- or
// big-endian order.
std::string WithExifThumbnail(const std::string& jpeg, const std::string& thumbnail,
                              int orientation, bool big_endian = false);

// The JPEG bytes of a width × height picture drawn by the image library's `source` (such as
// "plasma:fractal" or "gradient:red-blue").
std::string JpegOf(std::size_t width, std::size_t height, const std::string& source);

// Sets the file's modification time to `seconds` after the epoch.
void SetModificationTime(const std::string& path, std::int64_t seconds);

// The permission bits of a file or folder.
unsigned ModeOf(const std::string& path);

}  // namespace platform::thumbnails::testing
