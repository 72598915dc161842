// The preview bitmap's pixel format: the image library's pixels as blue, green, red, 0 bytes.
#pragma once

#include <Magick++.h>

#include <cstddef>
#include <cstdint>

namespace vellumark {

// Writes `count` pixels as four bytes each (blue, green, red, 0), every colour the library's
// 16-bit quantum divided by 257. Opacity is ignored: a transparent pixel shows the colour
// stored in it. `destination` holds 4 × count bytes.
void ConvertToBgrx(const Magick::PixelPacket* pixels, std::size_t count,
                   std::uint8_t* destination);

}  // namespace vellumark
