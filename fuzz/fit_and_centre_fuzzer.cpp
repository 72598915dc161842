// FitAndCentre with arbitrary boxes and picture sizes: no overflow or undefined conversion, and
// for a box and picture with pixels the result lies inside the box, fills it in one direction
// and is centred in the other. The fitting is single-precision by design, so the geometry is
// checked only where every side is exact as a float (up to 2^24).
#include <cstdint>
#include <cstdlib>

#include "filedialog/fit_and_centre.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vellumark::fuzz::FuzzInput input(data, size);
  RECT box{};
  box.left = input.Take<LONG>();
  box.top = input.Take<LONG>();
  box.right = input.Take<LONG>();
  box.bottom = input.Take<LONG>();
  const auto columns = input.Take<std::size_t>();
  const auto rows = input.Take<std::size_t>();
  const RECT fitted = vellumark::FitAndCentre(box, columns, rows);

  const std::int64_t w = std::int64_t{box.right} - box.left;
  const std::int64_t h = std::int64_t{box.bottom} - box.top;
  constexpr std::int64_t kExact = 1 << 24;
  if (w <= 0 || h <= 0 || columns == 0 || rows == 0) return 0;
  if (w > kExact || h > kExact || columns > kExact || rows > kExact) return 0;
  FUZZ_CHECK(fitted.left >= box.left && fitted.right <= box.right);
  FUZZ_CHECK(fitted.top >= box.top && fitted.bottom <= box.bottom);
  FUZZ_CHECK(fitted.left <= fitted.right && fitted.top <= fitted.bottom);
  const bool full_width = fitted.left == box.left && fitted.right == box.right;
  const bool full_height = fitted.top == box.top && fitted.bottom == box.bottom;
  FUZZ_CHECK(full_width || full_height);
  // Centred: the spare room on either side differs by at most one pixel.
  const std::int64_t spare_left = std::int64_t{fitted.left} - box.left;
  const std::int64_t spare_right = std::int64_t{box.right} - fitted.right;
  const std::int64_t spare_top = std::int64_t{fitted.top} - box.top;
  const std::int64_t spare_bottom = std::int64_t{box.bottom} - fitted.bottom;
  FUZZ_CHECK(std::llabs(spare_left - spare_right) <= 1 && std::llabs(spare_top - spare_bottom) <= 1);
  return 0;
}
