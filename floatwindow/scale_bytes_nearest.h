// Nearest-neighbour scaling of a one-byte-a-sample raster (rows following each other directly,
// a row as long as the raster's width). No window system.
#pragma once

#include "platform/types.h"

namespace vellumark {

// Destination byte (row k, column i) = source byte (k × source_height ÷ destination_height,
// i × source_width ÷ destination_width), integer divisions with the products formed first.
// Writes nothing when a destination side is 0 or less (or there is no source to read); the
// result is always 0.
int ScaleBytesNearest(const BYTE* source, int source_height, int source_width, BYTE* destination,
                      int destination_height, int destination_width);

}  // namespace vellumark
