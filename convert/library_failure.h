// Turning a failed step of the image library's C interface into the Magick exception the rest of
// the recipe handles.
#pragma once

#include <Magick++.h>

namespace vellumark {

// Throws what the library reported in `exception`, or else what `partial` (an image the failed
// step was building) holds, or else a memory failure for `filename`: a step that fails always
// throws. Destroys `partial` (when given) and releases `exception`.
[[noreturn]] void ThrowLibraryFailure(MagickCore::ExceptionInfo* exception,
                                      MagickCore::Image* partial, const char* filename);

}  // namespace vellumark
