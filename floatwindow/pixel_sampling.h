// Nearest-neighbour sampling of the raw pixel buffers that the floating window draws: 8-bit
// gray, 24-bit red-green-blue and 24-bit blue-green-red, each with rows top-down or bottom-up
// (a negative format code). One destination row at a time; no window system.
#pragma once

#include "platform/types.h"

namespace vellumark {

// Format codes of a pixel buffer; the negated code draws the buffer's first row at the bottom.
enum PixelFormat : int {
  kPixelGray = 1,  // one byte v a pixel: (v, v, v)
  kPixelRgb = 2,   // three bytes a pixel: red, green, blue
  kPixelBgr = 3,   // three bytes a pixel: blue, green, red
};

// True for the six codes above and their negations; any other code draws no pixel.
bool IsKnownPixelFormat(int format);

// The source line for destination line `index` at `step` source lines a destination line:
// index × step truncated toward zero, kept below `limit` should float rounding reach it, and
// never below 0.
int NearestSource(int index, float step, int limit);

// Fills `out[0 .. count)` with the colours of source row `source_row` of a `width`-pixel-wide
// buffer in `format`, taking column NearestSource(j, step_x, width) for destination column j.
// `format` must be a known code.
void SamplePixelRow(const BYTE* buffer, int width, int format, int source_row, float step_x,
                    int count, COLORREF* out);

}  // namespace vellumark
