// The picture of the dialog's view button: four small framed landscapes in a grid, standing for
// the thumbnail view, drawn in the toolbar's own 16 × 16 style.
#pragma once

#include "platform/types.h"

namespace vellumark {

// The bitmap resource the dialog's toolbar asks for, and the button's command.
constexpr UINT kViewButtonBitmap = 1168;

// Puts the picture into the program's resource table under kViewButtonBitmap, unless the
// program already has a picture there. Safe to call any number of times, from any thread.
void RegisterViewButtonPicture();

}  // namespace vellumark
