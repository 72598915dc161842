// The fields of a DIB on the clipboard that GrabRGB converts from: read from the block's bytes
// with the little-endian readers, and checked against the block's size before any conversion.
// No window system.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/gdi.h"

namespace vellumark {

struct ClipboardDibFields {
  DWORD header_size = 0;
  LONG width = 0;
  LONG height = 0;
  WORD depth = 0;
  DWORD colour_count = 0;
};

// Reads biSize, biWidth, biHeight, biBitCount and biClrUsed from the first bytes of a DIB;
// false when the `size` bytes do not hold a whole BITMAPINFOHEADER.
bool ReadClipboardDibFields(const BYTE* bytes, std::size_t size, ClipboardDibFields* fields);

// True when the header, the colour table and the rows those fields describe lie within `size`.
bool DibFitsIn(std::uint64_t size, const ClipboardDibFields& fields);

}  // namespace vellumark
