// Reads the source picture into an image object the way the recipe needs it.
#pragma once

#include <Magick++.h>

#include <string>

namespace vellumark {

// What the library said while reading a picture it did not refuse.
struct SourceRead {
  std::string warning;   // its warning, cleaned for people; "" when there was none
  bool damaged = false;  // the warning says the data is corrupt: the picture may be incomplete
};

// Reads the first frame or page of the file at `path` into `image` (later frames are never
// decoded). Library errors leave as Magick::Error. A library warning does not stop the read: the
// image keeps what was loaded (a truncated JPEG keeps its pixels, a picture over the resource
// limits comes out empty) and the warning is returned.
SourceRead ReadSourcePicture(Magick::Image& image, const std::string& path);

}  // namespace vellumark
