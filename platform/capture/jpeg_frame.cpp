/*
 * Looks only at a frame's two ends.
 */
#include "platform/capture/jpeg_frame.h"

namespace platform::capture {

bool JpegFrameIsComplete(const BYTE* data, std::size_t size) {
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
  std::size_t end = size;
  while (end > 2 && data[end - 1] == 0x00) --end;
  // FF D8 FF D9 00 00 leaves `end` at 4 and passes.
  return end >= 4 && data[end - 2] == 0xFF && data[end - 1] == 0xD9;
}

}  // namespace platform::capture
