// ScaleBytesNearest with arbitrary sizes, over buffers of exactly the sizes given: it reads only
// inside the source and writes only inside the destination (a byte past either is caught),
// every destination byte comes from the source, and nothing at all happens for sizes without
// pixels.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "floatwindow/scale_bytes_nearest.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vellumark::fuzz::FuzzInput input(data, size);
  // Negative and zero sizes too: those must leave the destination alone.
  const int source_height = input.TakeInRange(-2, 48);
  const int source_width = input.TakeInRange(-2, 48);
  const int destination_height = input.TakeInRange(-2, 96);
  const int destination_width = input.TakeInRange(-2, 96);
  const auto area = [](int a, int b) {
    return a > 0 && b > 0 ? static_cast<std::size_t>(a) * static_cast<std::size_t>(b) : 0;
  };
  std::vector<BYTE> source(area(source_height, source_width));
  // The source bytes are 1 and up, so that a destination byte left at 0 was never written.
  const std::string fill = input.TakeRest();
  for (std::size_t i = 0; i < source.size(); ++i) {
    source[i] = static_cast<BYTE>(i < fill.size() ? (static_cast<unsigned char>(fill[i]) % 255) + 1 : 1 + i % 255);
  }
  std::vector<BYTE> destination(area(destination_height, destination_width));
  const int result = vellumark::ScaleBytesNearest(
      source.empty() ? nullptr : source.data(), source_height, source_width,
      destination.empty() ? nullptr : destination.data(), destination_height, destination_width);
  FUZZ_CHECK(result == 0);
  if (source.empty()) {
    for (const BYTE b : destination) FUZZ_CHECK(b == 0);
    return 0;
  }
  for (int k = 0; k < destination_height; ++k) {
    for (int i = 0; i < destination_width; ++i) {
      const std::size_t row = static_cast<std::size_t>(k) * source_height / destination_height;
      const std::size_t column = static_cast<std::size_t>(i) * source_width / destination_width;
      FUZZ_CHECK(destination[static_cast<std::size_t>(k) * destination_width + i] ==
            source[row * source_width + column]);
    }
  }
  return 0;
}
