#include "convert/magick_setup.h"

#include <Magick++.h>

#include <mutex>

#include "convert/large_block_memory.h"

namespace vellumark {

void EnsureMagickInitialised() {
  static std::once_flag once;
  std::call_once(once, [] {
    InstallLargeBlockMemory();
    Magick::InitializeMagick(nullptr);
  });
}

}  // namespace vellumark
