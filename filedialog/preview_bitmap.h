// Copying a picture into a device context as the preview bitmap: a 32-bit top-down DIB section
// of blue, green, red, 0 pixels, blitted through a memory device context.
#pragma once

#include <Magick++.h>

#include "platform/api.h"

namespace vellumark {

// Copies the whole of `picture` into `dc` with its top-left corner at x, y. False, with nothing
// drawn, when the bitmap or the memory context cannot be made or the blit fails. Every object
// made here is released before it returns. Library errors and warnings of the pixel fetch are
// thrown before anything is made or drawn.
bool BlitPreviewBitmap(const Magick::Image& picture, HDC dc, int x, int y);

}  // namespace vellumark
