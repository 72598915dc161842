// The arithmetic of showing a picture in the floating window: the size a source takes when
// fitted into the client area keeping its aspect ratio, and where the stored picture is
// painted so that it sits centred. No window system.
#pragma once

#include "platform/types.h"

namespace vellumark {

// The fitted picture as a rectangle at (0, 0): the full client width when the client area is
// relatively taller than the source, else (equal ratios included) the full client height. The
// ratios and the other side are single-precision values truncated toward zero. A client area or
// source with no pixels on a side fits as an empty picture.
RECT AspectFit(int client_width, int client_height, int source_width, int source_height);

// The top-left corner at which a picture of `picture_width` × `picture_height` is painted in a
// client area of `client_width` × `client_height`: half the spare room on each axis, the half
// pixel dropped (toward zero).
POINT CentredOrigin(int client_width, int client_height, int picture_width, int picture_height);

}  // namespace vellumark
