#include "floatwindow/scale_bytes_nearest.h"

namespace vellumark {

int ScaleBytesNearest(const BYTE* source, int source_height, int source_width, BYTE* destination,
                      int destination_height, int destination_width) {
  if (destination_height <= 0 || destination_width <= 0) return 0;
  // An empty source has no byte to take; reading one would run off the caller's buffer.
  if (!source || !destination || source_height <= 0 || source_width <= 0) return 0;
  // Wide products, so that large rasters do not overflow before the division.
  using Wide = long long;
  for (Wide i = 0; i < destination_width; ++i) {
    const Wide source_column = i * source_width / destination_width;
    for (Wide k = 0; k < destination_height; ++k) {
      const Wide source_row = k * source_height / destination_height;
      destination[k * destination_width + i] = source[source_row * source_width + source_column];
    }
  }
  return 0;
}

}  // namespace vellumark
