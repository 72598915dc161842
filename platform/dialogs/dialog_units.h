// Dialog units to pixels: platform-free arithmetic. A dialog's base units are its font's
// average character width and its height in pixels; a horizontal dialog unit is a quarter of
// the width and a vertical one an eighth of the height.
#pragma once

#include "platform/types.h"

namespace platform::dialogs {

// value × numerator ÷ denominator, rounded half away from zero (the platform's MulDiv).
int MulDivRound(int value, int numerator, int denominator);

int HorizontalUnitsToPixels(int units, SIZE base_units);
int VerticalUnitsToPixels(int units, SIZE base_units);
// Converts all four edges; left and right horizontally, top and bottom vertically.
RECT DialogUnitsToPixels(const RECT& units, SIZE base_units);

// The horizontal base unit from the width of the 52 letters A–Z and a–z: their average,
// rounded to the nearest pixel.
LONG AverageWidthFromAlphabet(LONG alphabet_width);

}  // namespace platform::dialogs
