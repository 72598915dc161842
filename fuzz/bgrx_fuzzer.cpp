// ConvertToBgrx over arbitrary pixels and counts: it writes exactly four bytes a pixel into a
// destination of exactly that size (a byte more would be caught), each colour the quantum
// divided by 257 and the fourth byte 0.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "filedialog/bgrx.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t count = size / sizeof(Magick::PixelPacket);
  // Copies of exactly the needed sizes, so that any access past either end is caught.
  std::vector<Magick::PixelPacket> pixels(count);
  if (count > 0) std::memcpy(pixels.data(), data, count * sizeof(Magick::PixelPacket));
  std::vector<std::uint8_t> destination(4 * count);
  vellumark::ConvertToBgrx(pixels.data(), count, destination.data());
  for (std::size_t i = 0; i < count; ++i) {
    const Magick::PixelPacket& p = pixels[i];
    FUZZ_CHECK(destination[4 * i + 0] == static_cast<unsigned>(p.blue) / 257);
    FUZZ_CHECK(destination[4 * i + 1] == static_cast<unsigned>(p.green) / 257);
    FUZZ_CHECK(destination[4 * i + 2] == static_cast<unsigned>(p.red) / 257);
    FUZZ_CHECK(destination[4 * i + 3] == 0);
  }
  return 0;
}
