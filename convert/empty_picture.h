// Says why the library loaded no pixels from a file: over its limits, or damaged.
#pragma once

#include <string>

#include "convert/conversion_report.h"

namespace vellumark {

struct EmptyPictureReason {
  ConversionOutcome outcome = ConversionOutcome::kDamaged;  // kTooLarge or kDamaged
  std::string detail;
};

// Called when a read of a picture format produced an empty image. Some readers (PNG among them)
// give up silently, on a picture over the resource limits and on a damaged one alike, so the
// declared size is looked up without decoding and compared with the limits, and a PNG's chunks
// are checked for the damage. `warning` is the library's text from the read, the reason given
// when it says more than that nothing was loaded.
EmptyPictureReason ExplainEmptyPicture(const std::string& path, const std::string& warning);

}  // namespace vellumark
