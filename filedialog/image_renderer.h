// The image renderer: an image file drawn fitted, centred and resized into a rectangle of a
// device context, for the open-file dialog's preview pane and the floating window. Start with
// DrawImageFile; the pure pieces it uses are in fit_and_centre.h, bgrx.h and preview_picture.h.
#pragma once

#include <Magick++.h>

#include "platform/api.h"

namespace vellumark {

// Draws the picture in the file at `path` into `box` of `dc` (into the whole client area of the
// context's window when `box` is null): fitted to keep its aspect ratio, centred, resized by the
// image library and copied in as a 32-bit top-down bitmap. Keeps no state; never throws.
// Returns 1 when it drew. Returns 0, with the context's pixels left as they were, when there is
// no context (nothing is read), no box and no window to take one from, an empty path, a file
// that cannot be opened for reading (missing, unreadable, a folder), no picture in the file, an
// error or warning of the image library after the read, or no bitmap or memory context.
int DrawImageFile(const char* path, HDC dc, const RECT* box);

// Draws `image` fitted and centred into `box`; false at once when `dc` or `image` is null.
bool DrawImageFitted(const Magick::Image* image, HDC dc, RECT box);

// Draws a copy of `image` resized to fit the box's width × height with its top-left corner at
// the box's left and top. True when `dc` is given, also when the box or the resized copy has no
// pixels and nothing is drawn; false, with nothing drawn, when `dc` is null, when a library
// error or warning interrupts the resize or the pixel fetch, or when the bitmap cannot be made.
bool DrawImageScaled(const Magick::Image& image, HDC dc, RECT box);

}  // namespace vellumark
