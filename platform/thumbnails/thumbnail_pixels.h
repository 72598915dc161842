// Thumbnails between the image library's image objects and plain pixels, and scaled down.
#pragma once

#include <Magick++.h>

#include "platform/thumbnails/thumbnail_image.h"

namespace platform::thumbnails {

// The image's pixels as 8-bit blue, green, red, alpha (opaque where it has no alpha channel),
// in sRGB: a picture in CMYK, linear light or another colour space is converted first. Library
// errors are thrown.
ThumbnailImage PixelsOf(Magick::Image image);

// An image object holding the thumbnail's pixels, with its alpha channel.
Magick::Image ImageOf(const ThumbnailImage& thumbnail);

// The thumbnail fitted into an edge × edge square with the library's filtered resize; a copy of
// it as it is when it already fits. Library errors are thrown.
ThumbnailImage FittedTo(const ThumbnailImage& thumbnail, int edge);

}  // namespace platform::thumbnails
