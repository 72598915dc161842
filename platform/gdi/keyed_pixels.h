// Small pictures put into a device context pixel by pixel, with one colour left out: the layer's
// icons and toolbar pictures. The same pixels as a SetPixel for each, under one lock of the
// target instead of one a pixel, which matters for icons enlarged for a scaled screen.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform::gdi {

// `pixels` holds `width` × `height` values in the surfaces' form (0x00RRGGBB, bytes blue, green,
// red, 0), rows from the top; those equal to `key` are not drawn. (x, y) is in the context's
// coordinates; the context's clip applies. False for an unknown context.
bool PutKeyedPixels(HDC dc, int x, int y, int width, int height, const std::uint32_t* pixels,
                    std::uint32_t key);

}  // namespace platform::gdi
