#include "floatwindow/pixel_sampling.h"

#include <cstddef>
#include <cstdlib>

namespace vellumark {

bool IsKnownPixelFormat(int format) {
  const int code = std::abs(format);
  return code == kPixelGray || code == kPixelRgb || code == kPixelBgr;
}

int NearestSource(int index, float step, int limit) {
  const float source = static_cast<float>(index) * step;
  // Held inside the line before the conversion, which would be undefined for a product out of
  // the range of int (or not a number), and would read before the buffer for a negative one.
  if (!(source > 0)) return 0;
  if (source >= static_cast<float>(limit)) return limit > 0 ? limit - 1 : 0;
  return static_cast<int>(source);
}

void SamplePixelRow(const BYTE* buffer, int width, int format, int source_row, float step_x,
                    int count, COLORREF* out) {
  const int code = std::abs(format);
  const std::size_t row_start = static_cast<std::size_t>(source_row) * width;
  for (int j = 0; j < count; ++j) {
    const std::size_t pixel = row_start + NearestSource(j, step_x, width);
    if (code == kPixelGray) {
      const BYTE v = buffer[pixel];
      out[j] = RGB(v, v, v);
      continue;
    }
    const BYTE* p = buffer + 3 * pixel;
    out[j] = code == kPixelRgb ? RGB(p[0], p[1], p[2]) : RGB(p[2], p[1], p[0]);
  }
}

}  // namespace vellumark
