// Reads the source picture into an image object the way the recipe needs it.
#pragma once

#include <Magick++.h>

#include <string>

namespace vellumark {

// Reads the first frame or page of the file at `path` into `image` (later frames are never
// decoded). Library errors leave as Magick::Error. A library warning does not stop the read: the
// image keeps what was loaded (a truncated JPEG keeps its pixels, a picture over the resource
// limits comes out empty) and the warning's text is returned, empty when there was none.
std::string ReadSourcePicture(Magick::Image& image, const std::string& path);

}  // namespace vellumark
