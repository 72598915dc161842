// Image lists: rows of equally sized pictures with transparent pixels, as a toolbar keeps its
// button pictures. Handles are checked against a table, so a stale handle answers "no list"
// instead of touching freed memory. The public functions are in controls.h.
#pragma once

#include <cstdint>

#include "platform/controls/controls.h"

namespace platform::controls {

HIMAGELIST CreateImageList(int width, int height);
void DestroyImageList(HIMAGELIST list);

// Appends `count` pictures cut side by side from `bgrx` (`width` × `height` pixels, rows from
// the top); a smaller piece is enlarged to the list's size as pixel art (gdi::EnlargePixelArt),
// a larger one shrunk to the nearest pixel. Pixels equal to kTransparentBgrx stay transparent.
// Returns the index of the first, or -1.
int AddImages(HIMAGELIST list, const std::uint32_t* bgrx, int width, int height, int count);

enum class ImageLook { Normal, Disabled };
// Draws picture `index` at (x, y); disabled pictures are engraved in the shadow colour.
bool DrawImage(HIMAGELIST list, int index, HDC dc, int x, int y, ImageLook look);

}  // namespace platform::controls
