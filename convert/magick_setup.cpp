#include "convert/magick_setup.h"

#include <Magick++.h>

#include <mutex>

namespace vellumark {

void EnsureMagickInitialised() {
  static std::once_flag once;
  std::call_once(once, [] { Magick::InitializeMagick(nullptr); });
}

}  // namespace vellumark
