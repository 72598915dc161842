// The fixed recipe that turns a picture into the page-wide, lightly blurred EPS Level 2 image.
#pragma once

#include <Magick++.h>

#include <string>

#include "convert/area_scaler.h"
#include "convert/conversion_report.h"
#include "convert/source_picture.h"

namespace vellumark {

// Runs the recipe's library calls on a valid image, in this order: density "85x85" per inch,
// page "1684  2380", scale to 595 pixels wide (height by aspect ratio), linear light encoded for
// display, for gray a quantization in the gray colour space, blur radius 0.35 sigma 0.35, JPEG
// compression, quality 75; then the label, which the writer would print, is cleared.
// A source read the streamed way brings its pixels already scaled: `scaled` then takes the place
// of the library's scaling. Library errors and warnings leave as Magick exceptions.
void ApplyEps2Recipe(Magick::Image& image, ColourMode mode, const ScaledPixels* scaled = nullptr);

// The recipe's scaling: 595 pixels wide, the height following the aspect ratio.
Magick::Geometry Eps2ScaleGeometry();

// The size the recipe's scaling gives a picture of `size`, worked out as the library works it
// out.
PictureSize Eps2ScaledSize(PictureSize size);

// Encodes the image with the library's "EPS2" writer and returns the file's bytes. The writer
// names a temporary file of its own in the "%%Title:" comment; the caller puts the real name in.
std::string EncodeEps2(Magick::Image& image);

}  // namespace vellumark
