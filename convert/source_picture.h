// Reads the picture out of a source the way every part of the program shows it (the conversion,
// the dialog's preview and thumbnails, the floating window): the frame that is the picture,
// decoded by the image library or, for SVG, drawn by librsvg; turned upright as its orientation
// tag says; CMYK brought to the sRGB colours a viewer shows.
#pragma once

#include <Magick++.h>

#include <cstddef>
#include <functional>
#include <string>

#include "convert/source_file.h"

namespace vellumark {

// A size in pixels.
struct PictureSize {
  std::size_t width = 0;
  std::size_t height = 0;

  bool operator==(const PictureSize&) const = default;
};

// The size a caller will draw a picture of the given upright size at. A drawing is drawn at
// that size. Without one, drawings are drawn at their own size.
using DrawnSize = std::function<PictureSize(PictureSize upright)>;

// Whether a JPEG at least twice the drawn size is decoded at a reduced scale that libjpeg keeps
// at or above that size (for showing it), or whole (for converting it: a reduced decode gives
// other pixels).
enum class JpegDecode { kWhole, kReducedToDrawnSize };

// What happened while reading a picture the library did not refuse.
struct SourceRead {
  std::string warning;   // the library's warning, cleaned for people; "" when there was none
  bool damaged = false;  // the warning says the pixels are not all the file's: the picture may be
                         // incomplete or blank
  PictureSize picture;   // the whole upright picture's size; a reduced decode is smaller
};

// Reads the source's picture into `image`, upright. Library errors leave as Magick::Error, an
// SVG that cannot be drawn as SvgError. A library warning does not stop the read: the image
// keeps what was loaded (a truncated JPEG keeps its pixels, a picture over the resource limits
// comes out empty) and the warning is returned. Options already set on `image` (a progress
// monitor) stay in force.
SourceRead ReadSourcePicture(Magick::Image& image, const SourceFile& source,
                             const DrawnSize& drawn = nullptr,
                             JpegDecode decode = JpegDecode::kReducedToDrawnSize);

// Turns the image upright as its orientation tag says, and marks it upright.
void TurnUpright(Magick::Image& image);

// Whether an orientation turns the picture a quarter: its width and height trade places.
bool TurnsSideways(Magick::OrientationType orientation);

}  // namespace vellumark
