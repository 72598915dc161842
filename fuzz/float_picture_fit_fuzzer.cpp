// The floating window's picture fitting and pixel sampling with arbitrary client areas, buffer
// sizes and formats: no overflow or undefined conversion; a fitted picture with pixels lies
// inside the client area and fills it in one direction (checked where every side is exact as a
// float, up to 2^24, since the fitting is single-precision by design); and drawing a buffer of
// exactly width × height pixels the way the window does reads only inside that buffer.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "floatwindow/picture_fit.h"
#include "floatwindow/pixel_sampling.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"

namespace {

void CheckFitAndCentre(int client_width, int client_height, int source_width,
                       int source_height) {
  const RECT fitted = vellumark::AspectFit(client_width, client_height, source_width,
                                           source_height);
  const POINT origin = vellumark::CentredOrigin(client_width, client_height, fitted.right,
                                                fitted.bottom);
  if (client_width <= 0 || client_height <= 0 || source_width <= 0 || source_height <= 0) {
    FUZZ_CHECK(fitted.right == 0 && fitted.bottom == 0);
    return;
  }
  constexpr int kExact = 1 << 24;
  if (client_width > kExact || client_height > kExact || source_width > kExact ||
      source_height > kExact) {
    return;
  }
  FUZZ_CHECK(fitted.left == 0 && fitted.top == 0);
  FUZZ_CHECK(fitted.right >= 0 && fitted.right <= client_width);
  FUZZ_CHECK(fitted.bottom >= 0 && fitted.bottom <= client_height);
  FUZZ_CHECK(fitted.right == client_width || fitted.bottom == client_height);
  FUZZ_CHECK(origin.x >= 0 && origin.y >= 0);
  FUZZ_CHECK(origin.x + fitted.right <= client_width);
  FUZZ_CHECK(origin.y + fitted.bottom <= client_height);
}

// Samples every destination row of a buffer the way the window draws raw pixels.
void CheckSampling(vellumark::fuzz::FuzzInput& input) {
  const int width = input.TakeInRange(1, 64);
  const int height = input.TakeInRange(1, 64);
  const int client_width = input.TakeInRange(1, 200);
  const int client_height = input.TakeInRange(1, 200);
  static constexpr int kFormats[] = {1, 2, 3, -1, -2, -3};
  const int format = kFormats[input.TakeInRange(0, 5)];
  const std::size_t bytes_per_pixel = std::abs(format) == vellumark::kPixelGray ? 1 : 3;
  // Exactly the buffer's size, so that a read past its end is caught.
  std::vector<BYTE> buffer(static_cast<std::size_t>(width) * height * bytes_per_pixel);
  const std::string fill = input.TakeRest();
  for (std::size_t i = 0; i < buffer.size() && i < fill.size(); ++i) buffer[i] = fill[i];

  const RECT fitted = vellumark::AspectFit(client_width, client_height, width, height);
  if (fitted.right <= 0 || fitted.bottom <= 0) return;
  const float step_x = static_cast<float>(width) / static_cast<float>(fitted.right);
  const float step_y = static_cast<float>(height) / static_cast<float>(fitted.bottom);
  std::vector<COLORREF> row(static_cast<std::size_t>(fitted.right));
  for (int i = 0; i < fitted.bottom; ++i) {
    const int source_row = vellumark::NearestSource(i, step_y, height);
    FUZZ_CHECK(source_row >= 0 && source_row < height);
    vellumark::SamplePixelRow(buffer.data(), width, format, source_row, step_x, fitted.right,
                              row.data());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vellumark::fuzz::FuzzInput input(data, size);
  const int client_width = input.Take<int>();
  const int client_height = input.Take<int>();
  const int source_width = input.Take<int>();
  const int source_height = input.Take<int>();
  CheckFitAndCentre(client_width, client_height, source_width, source_height);
  const int index = input.Take<int>();
  const float step = input.Take<float>();
  const int limit = input.Take<int>();
  const int nearest = vellumark::NearestSource(index, step, limit);
  if (index >= 0 && step >= 0 && limit > 0) FUZZ_CHECK(nearest >= 0 && nearest < limit);
  CheckSampling(input);
  return 0;
}
