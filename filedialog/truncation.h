// Turning the dialog's and the renderer's floating-point arithmetic into pixel positions.
#pragma once

#include <cmath>
#include <limits>

#include "platform/types.h"

namespace vellumark {

// Truncates toward zero, as every placement and fitting product is. An undefined value (a
// quotient by zero) becomes 0 and one beyond the range the nearest representable value, since
// converting those to an integer directly would be undefined.
inline LONG TruncateToLong(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kMin = std::numeric_limits<LONG>::min();
  constexpr double kMax = std::numeric_limits<LONG>::max();
  if (value <= kMin) return std::numeric_limits<LONG>::min();
  if (value >= kMax) return std::numeric_limits<LONG>::max();
  return static_cast<LONG>(value);
}

}  // namespace vellumark
