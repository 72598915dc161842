// The fast way to read a JPEG photo for the recipe: decode it row by row and scale each row into
// the small picture at once, instead of loading the whole picture in 16-bit samples only to
// scale it down afterwards. The EPS comes out byte for byte the same; a file whose result could
// differ in any way is left to the whole read.
//
// Start at ReadStreamedJpeg; the scaled pixels go into the image where the recipe scales it
// (ApplyScaledPixels).
#pragma once

#include <Magick++.h>

#include <optional>
#include <string>

#include "convert/area_scaler.h"
#include "convert/source_file.h"

namespace vellumark {

// How a conversion reads its source. Both give the same EPS; the whole read is there for the
// comparisons that show it and for benchmarks.
enum class SourceReading {
  kStreamedWhereExact,  // JPEG photos streamed through the scaling, everything else read whole
  kWhole,               // every source loaded whole by the image library, then scaled
};

// Reads a JPEG source the streamed way when that gives exactly what reading it whole, turning
// it upright and scaling it with `scale` would give. Then `image` holds everything the library
// reads from the file except the pixels (size, resolution, colour space, profiles, comments,
// properties), upright, and the result holds the pixels scaled as the library's scaling would
// scale them. A picture stored turned is decoded whole (in 8-bit samples, a fraction of what the
// library holds) and scaled upright.
// Otherwise (not a JPEG, CMYK, 12-bit, damaged, too large for the library's limits, already the
// scaled size, ...) returns nullopt and leaves `image` empty; nothing of the attempt remains.
std::optional<ScaledPixels> ReadStreamedJpeg(Magick::Image& image, const SourceFile& source,
                                             const Magick::Geometry& scale);

// The recipe's scaling step for a streamed source: the image takes the scaled size and pixels,
// its attributes carried over as the library's scaling carries them.
void ApplyScaledPixels(Magick::Image& image, const ScaledPixels& pixels);

}  // namespace vellumark
