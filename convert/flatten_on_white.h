// Puts a picture with transparency on a white background, as it would look on paper.
#pragma once

#include <Magick++.h>

namespace vellumark {

// The EPS writer drops the alpha channel, which would bring out whatever colour is stored under
// transparent pixels (often black). A picture with an alpha channel is composed over white; one
// without is left untouched.
void FlattenOnWhite(Magick::Image& image);

}  // namespace vellumark
