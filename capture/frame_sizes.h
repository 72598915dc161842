// The sizes of a capture frame buffer: the header (with room for a colour table) followed by the
// frame's bytes, both worked out from the driver's BITMAPINFOHEADER. No window system.
#pragma once

#include "platform/gdi/gdi.h"

namespace vellumark {

// biSizeImage; when that is 0, biBitCount × biWidth × biHeight / 8 in signed 32-bit arithmetic
// (wrapping as 32-bit arithmetic does, the division truncating toward zero, rows not aligned).
// A negative fallback comes back as its 32-bit pattern.
DWORD FrameImageSize(const BITMAPINFOHEADER& header);

// (biSize, or 40 when biSize is 0) + 4 × biClrUsed, in 32-bit arithmetic.
DWORD FrameHeaderSize(const BITMAPINFOHEADER& header);

}  // namespace vellumark
