#include "platform/dialogs/dialog_units.h"

#include <cstdint>

namespace platform::dialogs {

int MulDivRound(int value, int numerator, int denominator) {
  if (denominator == 0) return -1;
  std::int64_t product = static_cast<std::int64_t>(value) * numerator;
  std::int64_t divisor = denominator;
  if (divisor < 0) {
    divisor = -divisor;
    product = -product;
  }
  // Integer division truncates toward zero, so half the divisor pushes away from zero.
  const std::int64_t half = divisor / 2;
  return static_cast<int>((product >= 0 ? product + half : product - half) / divisor);
}

int HorizontalUnitsToPixels(int units, SIZE base_units) {
  return MulDivRound(units, base_units.cx, 4);
}

int VerticalUnitsToPixels(int units, SIZE base_units) {
  return MulDivRound(units, base_units.cy, 8);
}

RECT DialogUnitsToPixels(const RECT& units, SIZE base_units) {
  return {HorizontalUnitsToPixels(units.left, base_units),
          VerticalUnitsToPixels(units.top, base_units),
          HorizontalUnitsToPixels(units.right, base_units),
          VerticalUnitsToPixels(units.bottom, base_units)};
}

LONG AverageWidthFromAlphabet(LONG alphabet_width) { return (alphabet_width / 26 + 1) / 2; }

}  // namespace platform::dialogs
