// Packed YUV 4:2:2 rows (YUY2: Y0 U Y1 V; UYVY: U Y0 V Y1; two pixels in four bytes) to 24-bit
// blue-green-red, with the studio-range ITU-R BT.601 matrix that webcams use.
#pragma once

#include "platform/types.h"

namespace platform::capture {

// `width` pixels; an odd last pixel uses the first half of its pair.
void Yuy2RowToBgr(BYTE* bgr, const BYTE* yuy2, int width);
void UyvyRowToBgr(BYTE* bgr, const BYTE* uyvy, int width);

}  // namespace platform::capture
