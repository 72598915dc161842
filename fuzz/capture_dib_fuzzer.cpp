// A DIB as the clipboard hands it over, arbitrary bytes: when its fields say that it fits in the
// block, both converters read only inside the block and write only inside an output of exactly
// width × height × 3 bytes (anything past either end is caught), and the two layouts hold the
// same samples. Blocks that do not fit are refused before any conversion.
#include <cstdint>
#include <cstring>
#include <vector>

#include "capture/clipboard_dib.h"
#include "capture/dib_to_rgb.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly the block's size, so that a read past its end is caught.
  const std::vector<BYTE> block(data, data + size);
  vellumark::ClipboardDibFields dib;
  if (!vellumark::ReadClipboardDibFields(block.data(), block.size(), &dib)) return 0;
  if (!vellumark::DibFitsIn(block.size(), dib)) return 0;
  if (dib.width <= 0 || dib.height <= 0) return 0;
  // The rows fit in the block, so only narrow 1-bit pictures can ask for much output; keep the
  // fuzzer's memory small.
  const std::uint64_t samples = std::uint64_t{3} * static_cast<std::uint64_t>(dib.width) *
                                static_cast<std::uint64_t>(dib.height);
  if (samples > (std::uint64_t{1} << 24)) return 0;

  std::vector<BYTE> interleaved(samples, 0xA5);
  std::vector<BYTE> planar(samples, 0xA5);
  vellumark::DibToInterleavedRGB(block.data(), dib.width, dib.height, dib.depth, dib.colour_count,
                                 dib.header_size, interleaved.data());
  vellumark::DibToPlanarRGB(block.data(), dib.width, dib.height, dib.depth, dib.colour_count,
                            dib.header_size, planar.data());
  // Interleaved: pixel (x, y) at 3 (y w + x). Planar: plane c at c w h, pixel at x h + y.
  const std::uint64_t w = static_cast<std::uint64_t>(dib.width);
  const std::uint64_t h = static_cast<std::uint64_t>(dib.height);
  for (std::uint64_t y = 0; y < h; ++y) {
    for (std::uint64_t x = 0; x < w; ++x) {
      for (std::uint64_t c = 0; c < 3; ++c) {
        FUZZ_CHECK(interleaved[3 * (y * w + x) + c] == planar[c * w * h + x * h + y]);
      }
    }
  }
  return 0;
}
