#include "filedialog/fit_and_centre.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace vellumark {
namespace {

// The arithmetic below is done in 64 bits: a box may span more than half the range of its
// 32-bit coordinates (or be turned inside out), and its sides, the spare room and the new edges
// must not overflow on the way. Any result fits 64 bits comfortably once the fitted side is
// held to this bound, beyond anything the coordinates can express.
constexpr double kBound = 1LL << 40;

// Truncates toward zero. A picture with no rows or columns makes the quotients infinite or
// undefined; converting those to an integer would be undefined, so they become 0 or the bound.
std::int64_t Truncate(double value) {
  if (std::isnan(value)) return 0;
  if (value <= -kBound) return static_cast<std::int64_t>(-kBound);
  if (value >= kBound) return static_cast<std::int64_t>(kBound);
  return static_cast<std::int64_t>(value);
}

// An edge outside the coordinates' range is held at the nearest one.
LONG ToLong(std::int64_t value) {
  constexpr std::int64_t kMin = std::numeric_limits<LONG>::min();
  constexpr std::int64_t kMax = std::numeric_limits<LONG>::max();
  return static_cast<LONG>(value < kMin ? kMin : value > kMax ? kMax : value);
}

}  // namespace

RECT FitAndCentre(RECT box, std::size_t columns, std::size_t rows) {
  const std::int64_t width = std::int64_t{box.right} - box.left;
  const std::int64_t height = std::int64_t{box.bottom} - box.top;
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const float c = static_cast<float>(columns);
  const float r = static_cast<float>(rows);

  // A comparison with an undefined ratio is false, so such a picture takes the second branch.
  if (static_cast<double>(h) / w > static_cast<double>(r) / c) {
    // Relatively wider than the box: full width, centred vertically.
    const std::int64_t fitted_height = Truncate(static_cast<double>(r) * w / c);
    const std::int64_t top = box.top + (height - fitted_height) / 2;
    return RECT{box.left, ToLong(top), box.right, ToLong(top + fitted_height)};
  }
  // Relatively taller, or the same shape: full height, centred horizontally.
  const std::int64_t fitted_width = Truncate(static_cast<double>(c) * h / r);
  const std::int64_t left = box.left + (width - fitted_width) / 2;
  return RECT{ToLong(left), box.top, ToLong(left + fitted_width), box.bottom};
}

}  // namespace vellumark
