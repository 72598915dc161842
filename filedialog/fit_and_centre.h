// The arithmetic of fitting a picture into a rectangle: no window system, no image library.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace vellumark {

// The rectangle of the picture's aspect ratio that fills `box` in one direction and is centred
// in the other. Small pictures are enlarged just as large ones are reduced. The arithmetic is
// single-precision values combined in double precision and truncated toward zero, so that the
// rectangle matches the pixel the preview has always been drawn at.
RECT FitAndCentre(RECT box, std::size_t columns, std::size_t rows);

}  // namespace vellumark
