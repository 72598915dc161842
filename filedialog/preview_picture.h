// Reading a picture for drawing into a box, and resizing it to the box, with the image library
// only (no window system). Start with ReadPreviewPicture.
#pragma once

#include <Magick++.h>

#include <cstddef>
#include <string>

#include "convert/source_file.h"
#include "platform/types.h"

namespace vellumark {

// A picture read for drawing: the image as decoded, and the size of the picture in its file.
// The two differ when a large JPEG was decoded at a reduced scale; fitting and resizing go by
// the picture's size, so that the drawn rectangle is the one the whole picture would give.
struct PreviewPicture {
  Magick::Image image;
  std::size_t columns = 0;
  std::size_t rows = 0;
};

// An image taken as it is: its size is the picture's size.
PreviewPicture WholePicture(const Magick::Image& image);

// Reads the source's picture, upright, as every reader of pictures here does (source_picture.h):
// warnings while reading are dropped and the image is used (it may then be empty); errors are
// thrown as Magick::Error, an SVG that cannot be drawn as SvgError. A drawing is drawn at its
// fitted size in `box`; a JPEG at least twice that size is decoded at a reduced scale that
// libjpeg keeps at or above it, which saves most of the decoding of a large photo.
PreviewPicture ReadPreviewPicture(const SourceFile& source, const RECT& box);

// A copy of the picture (sharing its pixels until the resize) resized with the library's
// filtered resize to the largest size of the picture's aspect ratio within the box's width ×
// height; a reduced decode is resized to exactly the size the whole picture would get. The box
// must be at least one pixel wide and high. Library errors and warnings are thrown.
Magick::Image ResizedCopy(const PreviewPicture& picture, const RECT& box);

}  // namespace vellumark
