// Reduction of a picture to at most 256 dithered grays, the recipe's gray step.
#pragma once

#include <Magick++.h>

namespace vellumark {

// Does what the library's quantizer does with the gray colour space, 256 colours and its default
// Riemersma dither, and gives the same pixels, colour space and type, byte for byte: the picture
// is converted to gray, each 8-bit gray level present becomes a palette entry holding the mean of
// its pixels, and the pixels are dithered to the palette along a Hilbert curve. The palette and
// the pixels' indexes into it are not kept (the picture stays DirectClass): the blur that follows
// in the recipe drops them anyway, and nothing after it reads them.
//
// The library's quantizer fills a 128 MB colour cache for every picture, which made gray slow
// and heavy; for gray pixels that cache never holds more than 64 entries, so this keeps those
// and nothing else, and walks the curve over the pixel buffer directly. Pictures it does not
// cover (with transparency, in colour spaces other than sRGB and gray, or a library built with
// another pixel depth) go to the library's quantizer. Library errors leave as Magick exceptions.
// Says which did the work.
enum class GrayReducer { kOwn, kLibrary };
GrayReducer ReduceToGray(Magick::Image& image);

// The library's own quantizer with the same settings; the reference ReduceToGray matches.
void QuantizeToGrayWithLibrary(Magick::Image& image);

}  // namespace vellumark
