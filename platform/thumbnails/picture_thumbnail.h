// A picture file read into a thumbnail by the image library, as cheaply as its format allows.
#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "platform/thumbnails/thumbnail_image.h"

namespace platform::thumbnails {

enum class PictureRead {
  kPicture,    // `image` holds the thumbnail
  kNoPicture,  // the library cannot read the file, or found no pixels in it
  kCancelled,  // `cancelled` was set while the file was read or scaled
};

struct PictureThumbnail {
  PictureRead outcome = PictureRead::kNoPicture;
  ThumbnailImage image;
};

// Reads the first frame of the file at `path` and makes its thumbnail: fitted into an
// edge × edge square (never enlarged), turned upright as its orientation tag says, in sRGB, with
// the picture's own size recorded. The library's set-up and resource limits are the
// conversion's; over the limits counts as no picture. A JPEG at least twice the thumbnail's
// size is scaled by libjpeg while it is decoded; the library offers no reduced read of other
// formats that works (its JPEG 2000 one gives a corner of the picture), so they are decoded
// whole and averaged down before the filtered resize. The read stops at the next row the
// decoder reports once `cancelled` is set. Never throws.
PictureThumbnail ReadPictureThumbnail(const std::string& path, int edge,
                                      const std::atomic<bool>& cancelled);

// The small picture a camera wrote into the JPEG at `path`, upright, at the size the photo's own
// thumbnail will have in an edge × edge square: what a view can show at once, from the first
// kilobytes of the file, while the photo is decoded. None when the file carries none, or one
// whose proportions are not the photo's (bars added, or cropped to another shape). Never throws.
std::optional<ThumbnailImage> ReadEmbeddedThumbnail(const std::string& path, int edge);

}  // namespace platform::thumbnails
