#include "capture/frame_sizes.h"

#include <cstdint>

namespace vellumark {

DWORD FrameImageSize(const BITMAPINFOHEADER& header) {
  if (header.biSizeImage != 0) return header.biSizeImage;
  // The product wraps in 32 bits before the division, as it does on the platform; unsigned
  // arithmetic keeps the wrap defined.
  const std::uint32_t product = static_cast<std::uint32_t>(header.biBitCount) *
                                static_cast<std::uint32_t>(header.biWidth) *
                                static_cast<std::uint32_t>(header.biHeight);
  return static_cast<DWORD>(static_cast<std::int32_t>(product) / 8);
}

DWORD FrameHeaderSize(const BITMAPINFOHEADER& header) {
  const DWORD size = header.biSize != 0 ? header.biSize : sizeof(BITMAPINFOHEADER);
  return size + 4 * header.biClrUsed;
}

}  // namespace vellumark
