// Where a floating window opens when its caller does not say: a square three fifths of the
// screen height on a side, one fifth of the screen height in from the top-left corner.
#pragma once

#include "platform/types.h"

namespace vellumark {

// Both axes come from the screen height, so the window is square whatever the screen width.
RECT DefaultPlacement(int screen_height);

}  // namespace vellumark
