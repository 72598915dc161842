// Whether a JPEG frame from a camera arrived whole. A frame cut short still decodes: the
// decoder only warns and fills the missing rows, so a cut frame would pass for a good one.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace platform::capture {

// True when `data` starts with a start-of-image marker and ends with an end-of-image marker,
// after any zero bytes a camera pads a frame with.
bool JpegFrameIsComplete(const BYTE* data, std::size_t size);

}  // namespace platform::capture
