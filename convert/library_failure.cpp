#include "convert/library_failure.h"

namespace vellumark {

void ThrowLibraryFailure(MagickCore::ExceptionInfo* exception, MagickCore::Image* partial,
                         const char* filename) {
  if (partial != nullptr && exception->severity == MagickCore::UndefinedException) {
    MagickCore::InheritException(exception, &partial->exception);
  }
  if (exception->severity < MagickCore::ErrorException) {
    // Nothing, or only a warning, was said: the step still failed.
    MagickCore::ThrowMagickException(exception, GetMagickModule(), MagickCore::ResourceLimitError,
                                     "MemoryAllocationFailed", "`%s'", filename);
  }
  // `filename` may be the partial image's own.
  if (partial != nullptr) MagickCore::DestroyImage(partial);
  Magick::throwException(exception);  // releases `exception` as it throws
  MagickCore::DestroyExceptionInfo(exception);
  throw Magick::ErrorResourceLimit("MemoryAllocationFailed");
}

}  // namespace vellumark
