// What the start of a JPEG file says: the photo's size, its orientation, and the small picture
// cameras and phones write into its Exif block, which the thumbnail view shows at once until the
// photo itself is decoded. Found from the file's first bytes, without decoding anything.
// Platform-free; the bytes come from any program, so nothing here trusts them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::thumbnails {

// How much of a JPEG file's start is read for its Exif block and frame header: the Exif block
// is at most 64 KB and comes first; the frame header follows the tables.
inline constexpr std::size_t kExifHeadBytes = 160 * 1024;

// What the start of a JPEG file says.
struct JpegHead {
  std::string thumbnail;      // the embedded thumbnail, a JPEG file of its own; "" for none
  int orientation = 1;        // how the photo (and its thumbnail) is to be turned: 1 to 8
  int picture_width = 0;      // the photo's own size, from its frame header, as stored
  int picture_height = 0;
};

// Reads `head`, the first bytes of a JPEG file (kExifHeadBytes or the whole file), up to the
// photo's frame header. None when the file is no JPEG or its frame header is not within `head`.
// An Exif block that cannot be read counts as none.
std::optional<JpegHead> ReadJpegHead(std::string_view head);

// Whether a thumbnail of thumbnail_width x thumbnail_height shows the whole picture of
// picture_width x picture_height: the same proportions to within the thumbnail's rounding, so
// that one with bars added or cropped to another shape is not taken.
bool SameProportions(int thumbnail_width, int thumbnail_height, int picture_width,
                     int picture_height);

}  // namespace platform::thumbnails
