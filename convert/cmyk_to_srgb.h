// CMYK pictures brought to the colours an image viewer shows them in.
#pragma once

#include <Magick++.h>

namespace vellumark {

// Turns a CMYK image into sRGB: through its embedded ICC profile when it has one (as colour-
// managed viewers do), else by the usual rule for CMYK without a profile, which the library's
// own conversion applies (its JPEG reader has already undone the inversion Adobe's CMYK JPEGs
// are stored with). Other images are left alone.
void BringCmykToSrgb(Magick::Image& image);

}  // namespace vellumark
